#pragma once

#include "data/Rows.h"
#include "reports/PrintJob.h"

#include <QDate>
#include <QString>

namespace session { class Session; }

namespace results {

// The bench sheets of the day ("RELATÓRIO DO DIA"): the day's requisitions, and one
// selection, template and pair of datasets for each map. Nothing here writes.
class WorkMapService
{
public:
    explicit WorkMapService(session::Session &session) : m_session(session) {}

    static QString noDate() { return QStringLiteral("Escolha uma data válida!"); }
    static QString nobody() { return QStringLiteral("Não existe(m) paciente(s) para está data!"); }

    enum class Map {
        PorExame,        // "Por Exame"
        PorSecao,        // "Por Seção" -> "Imprimir"
        PacienteXDia,    // "Paciente X Dia"
        PorPaciente,     // "Por Paciente"
        PorPacienteXDia, // "Por Paciente x Dia"
        EspecialDia,     // "Especial Dia"
        EspecialPac,     // "Especial Pac"
        CodBarra,        // "Cód. Barra"
        Pendentes,       // "Exames Pendentes" -> "Imprimir"
    };

    // What a map is printed with: its template and the names its two datasets go by.
    struct Layout
    {
        QString templateFile;
        QString labDataset;
        QString rowsDataset;
        bool refusesEmpty; // an empty selection says nobody() instead of an empty preview
        bool typedDate;    // the template receives vdata
    };
    static Layout layoutOf(Map map);

    // What the screen holds when a map is asked for. Dates are as typed in their boxes.
    struct Request
    {
        Map map = Map::PorExame;
        QString typedDate;   // "Data para o Mapa", or "Data inicial" of the pending map
        QString typedEnd;    // "Data final" of the pending map
        QString section;     // the section chosen in "MAPA POR SEÇÃO"; empty: none chosen yet
        QString codigoInt;   // the requisition selected in "PACIENTE DO DIA"
    };

    // "PACIENTE DO DIA": the requisitions registered that day, by name.
    data::Rows dayList(const QDate &date);
    // The exams of the requisition clicked in the day list.
    data::Rows examsOf(const QString &codigoInt);
    // The sections of "MAPA POR SEÇÃO".
    data::Rows sections();

    // The map's rows, as its template receives them. Refuses a date that is not a whole
    // valid date; "Por Exame" without a section covers every section of the day.
    data::Rows selection(const Request &request);
    // The map ready for the preview: the laboratory record and the rows under the
    // template's names, and vdata where the template takes it.
    reports::PrintJob printJob(const Request &request);

    // The typed date as the templates receive it: between single quotes, a quote inside doubled.
    static QString quotedDate(const QString &typed);

private:
    session::Session &m_session;
};

} // namespace results
