#pragma once

#include "reports/PrintJob.h"

#include <QString>

namespace session { class Session; }

namespace reception {

// The sample labels of a requisition ("Etiquetas"), written into the work table ETIQUETA
// and printed as Code 128 bar codes.
class LabelService
{
public:
    explicit LabelService(session::Session &session) : m_session(session) {}

    // The sample identifier: the post's number, the ten-digit requisition number, the
    // tube's number and the label's place among the exam's samples, in decimal and
    // without separators (1, 0000001234, 5, 1: "1000000123451").
    static QString sampleId(qint64 codPosto, const QString &cPaciente, qint64 codNr, int n);

    // Empties ETIQUETA, writes the requisition's labels and returns them grouped, one
    // line per distinct label, as the dataset "Etiquetas".
    data::Rows write(const QString &codigoInt);
    // fretiquetas.fr3 over those labels and the laboratory record.
    reports::PrintJob job(const QString &codigoInt);

private:
    session::Session &m_session;
};

} // namespace reception
