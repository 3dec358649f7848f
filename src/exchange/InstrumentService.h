#pragma once

#include "exchange/ExchangeFolders.h"
#include "exchange/InstrumentResultReader.h"
#include "exchange/WorkListWriter.h"

#include "data/Rows.h"

#include <QStringList>

namespace session { class Session; }

namespace exchange {

struct WorkListOutcome
{
    QString path;
    QString text;
    int requisitions = 0;
    QStringList problems; // samples left out of the list, and why
};

struct InstrumentImportOutcome
{
    QStringList log;
    int files = 0;   // files imported and moved to processados
    int failed = 0;  // files refused; they stay where they were
    int stored = 0;
    int released = 0;
};

// The exchange with the analysers' middleware: the work list of every requisition waiting
// for the analysers (interface.xml, replaced each time) and the import of every result
// file it left, one sample per file, through the staging table RESULTADOINT.
//
// The send marks PACIENTE.INTERFC "N" in one transaction after the list is written whole.
// Each result file is imported in its own transaction, all or nothing, and then moved to
// the processados folder beside it so that the next import does not apply it again; a
// refused file stays and the others are still read.
class InstrumentService
{
public:
    InstrumentService(session::Session &session, ExchangeFolders folders) : m_session(session), m_folders(std::move(folders)) {}

    // "Select * from paciente where interfc = 'S' order by nome".
    data::Rows waiting();
    // Writes no file when no requisition is waiting (requisitions 0, empty text).
    WorkListOutcome sendWorkList();
    InstrumentImportOutcome receiveResults();

    // The requisition a sample identifier names: the post's code, a hyphen and the patient
    // number in positions 2 to 11.
    static QString requisitionOf(const QString &coPosto, const QString &sampleId) { return coPosto + u'-' + sampleId.mid(1, 10); }
    // The sample number in position 13; 0 when it is not a digit.
    static int sampleNumberOf(const QString &sampleId);

    static QString sendQuestion() { return QStringLiteral("Deseja enviar as requisições via ZUZEDODE para os equipamentos?"); }
    static QString receiveQuestion() { return QStringLiteral("Deseja receber os resultados dos equipamentos?"); }
    static QString sent() { return QStringLiteral("Arquivo de interfaceamento pronto!"); }
    static QString nothingWaiting() { return QStringLiteral("Nenhuma requisição aguardando envio para os equipamentos: nenhum arquivo foi gerado."); }
    static QString received() { return QStringLiteral("Importação dos resultados com sucesso!"); }

private:
    void importFile(const QString &path, InstrumentImportOutcome &out);

    session::Session &m_session;
    ExchangeFolders m_folders;
};

} // namespace exchange
