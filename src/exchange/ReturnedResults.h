#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace exchange {

// One value a support laboratory returned, as it is staged in SCAMILO: the requisition,
// the exam code as the file gives it (ours or the laboratory's), the laboratory's line
// identification and the value.
struct StagedValue
{
    QString codigoInt;
    QString paciente;
    QString cexame;
    QString metodo;
    QString linha;
    QString resultado;
};

// What a reader took from a result file: the values in file order and the lines the
// screen shows while reading.
struct ReturnedResults
{
    std::vector<StagedValue> values;
    QStringList log;
};

// A line of n "-".
inline QString dashes(int n)
{
    return QString(n, QLatin1Char('-'));
}

} // namespace exchange
