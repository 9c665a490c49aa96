#include "write_mode.h"

#include "db/fbenvironment.h"

#include <QByteArray>
#include <QFile>

#include <ibase.h>

#include <stdexcept>

namespace writemode {

void setForcedWrites(const QString &path, bool on)
{
    fb::prepareEmbeddedEngine();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const QByteArray user("SYSDBA");
    dpb.append(char(isc_dpb_user_name));
    dpb.append(char(user.size()));
    dpb.append(user);
    dpb.append(char(isc_dpb_force_write));
    dpb.append(char(1));
    dpb.append(char(on ? 1 : 0));

    const QByteArray name = QFile::encodeName(path);
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    isc_attach_database(status, 0, name.constData(), &handle, short(dpb.size()), dpb.constData());
    if (status[0] == 1 && status[1] != 0) {
        char text[512] = {};
        const ISC_STATUS *vector = status;
        fb_interpret(text, sizeof text, &vector);
        throw std::runtime_error(std::string("cannot change the write mode of the database: ") + text);
    }
    isc_detach_database(status, &handle);
}

} // namespace writemode
