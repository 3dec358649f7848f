#pragma once

#include "exchange/XmlTree.h"

#include <vector>

namespace exchange {

// One value an analyser returned for a sample.
struct InstrumentValue
{
    QString amostra;  // the sample identifier
    QString codExame; // our exam code
    QString codigo;   // the analyser's parameter code
    QString valor;
};

// An analyser's result file, one sample per file: Principal > Paciente (Amostra, a number)
// > Resultado > Exame (CodExame) > Secao (Codigo, Valor). A file without that root or with
// a sample that is not a number is refused whole (common::TextError).
class InstrumentResultReader
{
public:
    static std::vector<InstrumentValue> read(const XmlElement &root);
    static QString noPrincipal() { return QStringLiteral("Erro: XML sem nó Principal válido."); }
    static QString badSample(const QString &text);
};

} // namespace exchange
