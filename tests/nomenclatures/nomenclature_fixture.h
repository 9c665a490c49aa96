#pragma once

#include "data/connection_settings.h"
#include "data/datam.h"
#include "support/datam_fixture.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "support/typing.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A data module on a fresh database, the messages answered from a script.
class NomenclatureTest : public DataModuleTest
{
protected:
    NomenclatureTest()
        : DataModuleTest(QStringLiteral("nomenclatures"))
    {
    }
};
