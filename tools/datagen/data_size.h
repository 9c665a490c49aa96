#pragma once

#include <QString>

// How much the data set holds. The rest (owners, managers, attachments, fees,
// letters, duties, payments, sanctions, protocols) follows from these in the
// proportions of real work.
struct DataSize
{
    int objects = 0;
    int operators = 0;
    int requests = 0;
    int documents = 0;

    // A large municipality's ten years.
    static DataSize full() { return {100000, 50000, 300000, 200000}; }
    // Enough for every register to show full pages.
    static DataSize demo() { return {1500, 600, 3000, 2000}; }
    // "full" or "demo"; false for any other name.
    static bool byName(const QString &name, DataSize &size)
    {
        if (name == QStringLiteral("full"))
            size = full();
        else if (name == QStringLiteral("demo"))
            size = demo();
        else
            return false;
        return true;
    }
};

// What the later parts of the data set need to know of an object.
struct ObjectFacts
{
    int ownerId = 0;     // OOWNERS.ID of the first owner
    int oregId = 0;      // OREG.ID of that owner's representative, 0 when none
    int operatorId = 0;  // OMANAGERS.ID of the trader working in it
    int vid = 0;         // OBJVID.ID
    double area = 0;
};

// And of an operator.
struct OperatorFacts
{
    int firstManagerId = 0; // MANAGER.ID of the first of its managers
    int managerCount = 0;
};
