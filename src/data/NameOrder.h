#pragma once

#include <QString>

namespace data {

// Names are listed as a Portuguese reader expects them: accents and cedilla beside their
// plain letter (ÁCIDO FÓLICO among the A's, CÁLCIO before CREATININA), letter case set
// aside. The tables listed by name keep a key beside NOME, NOME_ORDEM, which the database
// fills from the name with ORDEM_ALFABETICA and indexes with ID (see the schema script);
// lists order by that key, while searches and equality still compare the name itself.

// The column a list of table orders by when asked for column: the name's key where the
// table keeps one, the column itself otherwise. table may carry an alias ("paciente p").
QString orderColumn(const QString &table, const QString &column);

// The key of the name column whose key column is keyColumn ("NOME" for "NOME_ORDEM"),
// empty when keyColumn is no name's key.
QString nameOfKey(const QString &keyColumn);

// SQL turning the named parameter holding a typed name into its key.
QString keyOfParameter(const QString &parameter);

} // namespace data
