#include "web_service.h"
#include "web_settings.h"

#include "program/termination_signals.h"

#include <QCoreApplication>

#include <cstdio>

// koventa-web: the public, read-only register of issued documents (docs/web.md).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("koventa-web"));
    web::WebSettings settings;
    QString error;
    if (!settings.load(QCoreApplication::arguments(), &error)) {
        // The help asked for is the answer, on the standard output (help2man reads it there).
        const bool help = error.startsWith(QLatin1String("Usage"));
        std::fprintf(help ? stdout : stderr, "%s\n", qPrintable(error));
        return help ? 0 : 2;
    }
    fb::ConnectionParams params;
    if (!settings.connectionParams(&params, &error)) {
        std::fprintf(stderr, "koventa-web: %s\n", qPrintable(error));
        return 2;
    }
    web::WebService service(settings, params);
    if (!service.loadAssets(&error)) {
        std::fprintf(stderr, "koventa-web: %s\n", qPrintable(error));
        return 2;
    }
    try {
        service.checkDatabase();
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "koventa-web: cannot read the register from %s: %s\n", qPrintable(params.database),
                     qPrintable(e.message()));
        return 1;
    }
    // After the first attachment, whose client library took the termination signals for
    // itself: a stop request leaves the event loop and the attachments close in order.
    QObject::connect(TerminationSignals::install(), &TerminationSignals::requested, &app, &QCoreApplication::quit);
    const quint16 port = service.listen();
    if (port == 0) {
        std::fprintf(stderr, "koventa-web: cannot listen on %s port %u\n", qPrintable(settings.address.toString()),
                     unsigned(settings.port));
        return 1;
    }
    service.startRefreshing();
    // Tests and the unit's log read the port from here (the settings may ask for any free one).
    std::printf("koventa-web listening on %s:%u\n", qPrintable(settings.address.toString()), unsigned(port));
    std::fflush(stdout);
    return app.exec();
}
