/*
 * Puts four event filters on the application and hands back the last one. Qt runs the filter
 * installed last first, so WindowPlaces gets an event before the other three.
 */
#include "desktop_behaviour.h"

#include "latin_mnemonics.h"
#include "manual.h"
#include "mnemonic_assigner.h"
#include "window_places.h"

#include <QApplication>

WindowPlaces *InstallDesktopBehaviour(QApplication &app, const QString &placesFile, std::function<QString()> user)
{
    app.installEventFilter(new MnemonicAssigner(&app));
    app.installEventFilter(new LatinMnemonics(&app));
    app.installEventFilter(new ManualKey(&app));
    auto *places = new WindowPlaces(placesFile, std::move(user), &app);
    app.installEventFilter(places);
    return places;
}
