#pragma once

#include "data/Rows.h"

#include <QString>

namespace data { class Executor; }

namespace results {

// The fixed answers of each exam (ABREV): an abbreviation and the text it writes into a
// result line.
class AbbreviationStore
{
public:
    explicit AbbreviationStore(data::Executor &db) : m_db(db) {}

    static QString blankRecord() { return QStringLiteral("Não posso gravar um registro em branco!"); }
    static QString deleteQuestion(const QString &descricao)
    {
        return QStringLiteral("Você tem certeza que deseja Excluir a abreviatura ") + descricao + QStringLiteral("?");
    }

    // One exam's, by text: ID, C_EXAME, C_ABREV, DESCRICAO.
    data::Rows forExam(const QString &exam);
    // Every exam's, by exam code.
    data::Rows all();
    // Refuses a blank exam code or abbreviation with blankRecord().
    void add(const QString &exam, const QString &abbreviation, const QString &descricao, const QString &codnet);
    void remove(qint64 id);

private:
    data::Executor &m_db;
};

} // namespace results
