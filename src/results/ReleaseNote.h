#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "results/EntryScreen.h"

namespace results {

// One earlier result of the same patient and exam.
struct HistoryLine
{
    QString texto;
    QString resultado;
    QString unidade;
    QDate data;
};

// The note a release writes into the exam's observation, and what the screen says after.
// The screens built it differently over the years and the staff know each one's note, so
// each keeps its own form.
class ReleaseNote
{
public:
    static QString question() { return QStringLiteral("Deseja incluir os lançamentos anteriores do mesmo exame?"); }
    static QString heading() { return QStringLiteral("Resultado(s) do último ano:"); }
    static QString signature(const QString &userName) { return QStringLiteral("Conferido e liberado por ") + userName; }
    static QString saved() { return QStringLiteral("Resultado gravado com sucesso!"); }
    static QString saveError(const QString &why) { return QStringLiteral("Erro ao gravar resultado: ") + why; }

    // "TEXTO: RESULTADO UNIDADE - Exame realizado no dia: date".
    static QString historyLine(const HistoryLine &line);

    // obs is the observation before the release; withHistory the answer to question();
    // history the earlier results found (ignored when the answer was No).
    static QString note(EntryScreen screen, const QString &obs, bool withHistory, const QList<HistoryLine> &history,
                        const QString &userName);
    // examName: DESCRICAO on the requisition's screen, EXTENSO on the two others.
    static QStringList messages(EntryScreen screen, const QString &examName, bool withHistory, bool historyFound);
};

} // namespace results
