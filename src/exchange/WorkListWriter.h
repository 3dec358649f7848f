#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace exchange {

// One sample tube of an exam for the analysers.
struct WorkListSample
{
    QString codigo;   // our exam code
    QString amostra;  // the sample identifier
    QString material;
};

struct WorkListPatient
{
    QVariantMap paciente; // the PACIENTE row
    QList<WorkListSample> samples;
};

// The analysers' work list (root Principal, one Paciente per waiting requisition), data in
// child elements.
class WorkListWriter
{
public:
    static QString examQuery();
    // The document's XML, without declaration.
    static QString write(const QList<WorkListPatient> &patients);
    // Post code, the ten-character patient number, tube code and sample number: 13
    // characters when both codes have one digit, which is what the result import reads back.
    static QString sampleId(int codPosto, const QString &cPaciente, int codNr, int n);
    static constexpr int kSampleIdLength = 13;
};

} // namespace exchange
