/*
 * Turns one analyser result tree into flat values, one per Secao, after checking the root name and
 * each Paciente's sample number. Any bad Paciente aborts the whole read with a TextError, so the
 * caller gets either every value of the file or none.
 */
#include "exchange/InstrumentResultReader.h"

#include "common/UserError.h"

namespace exchange {

QString InstrumentResultReader::badSample(const QString &text)
{
    // Only the first 40 characters of the offending text go into the message.
    return QStringLiteral("Erro: a amostra \"%1\" não é um número de amostra.").arg(text.left(40));
}

std::vector<InstrumentValue> InstrumentResultReader::read(const XmlElement &root)
{
    if (root.name != u"Principal")
        throw common::TextError(noPrincipal());
    std::vector<InstrumentValue> values;
    for (const XmlElement *paciente : root.childrenNamed(QStringLiteral("Paciente"))) {
        const QString amostraText = paciente->childText(QStringLiteral("Amostra")).trimmed();
        bool ok = false;
        // toLongLong fails on empty text or text with letters, so "" and "12A" both refuse the
        // file.
        const qint64 amostra = amostraText.toLongLong(&ok);
        if (!ok || amostra < 0)
            throw common::TextError(badSample(amostraText));
        for (const XmlElement *resultado : paciente->childrenNamed(QStringLiteral("Resultado")))
            for (const XmlElement *exame : resultado->childrenNamed(QStringLiteral("Exame")))
                for (const XmlElement *secao : exame->childrenNamed(QStringLiteral("Secao")))
                    values.push_back({QString::number(amostra), exame->childText(QStringLiteral("CodExame")).trimmed(),
                                      secao->childText(QStringLiteral("Codigo")).trimmed(),
                                      secao->childText(QStringLiteral("Valor")).trimmed()});
    }
    return values;
}

} // namespace exchange
