#pragma once

#include "catalog/CatalogTable.h"

namespace catalog {

// A support laboratory as the exam catalog knows it: its "Apoio?" column and the columns
// of its code, name, material and preservative, and what "Limpar" leaves in the column.
struct SupportLab
{
    QString title;        // "Alvaro", "DB", "Pardini", "São Camilo"
    QString button;       // "Limpar Alvaro" ...
    QString column;       // ALVARO, DB, PARDINI, CAMILO
    QStringList fields;   // code, description, material, preservative columns
    QString clearedValue; // what an exam marked 'SIM' holds after "Limpar"
};

// Per-exam settings edited on the exam grids: prices (CH1..CH15), instrument settings and
// support-laboratory codes. Only the exam's own row is written; the catalog itself is the
// exam form's.
class ExamSettingsService
{
public:
    explicit ExamSettingsService(data::Executor &db);

    static const QList<SupportLab> &supportLabs();
    // The columns a grid may edit in place.
    static QStringList priceColumns();     // CH1..CH15
    static QStringList interfaceColumns(); // INTERFC, AMOSTRA, TUBO, MATERIAL

    // "Select * from exame", by name or, with byCode, by code; or by a grid column.
    data::Rows list(bool byCode, const QString &orderColumn = {}, bool descending = false);
    // Writes the named settings of one exam (prices, instrument or support columns).
    void update(int id, const QVariantMap &values);
    // "Limpar": every exam marked 'SIM' for the laboratory gets its cleared value; returns
    // how many exams changed.
    int clear(const SupportLab &lab);

private:
    data::Executor &m_db;
    CatalogTable m_exams;
};

} // namespace catalog
