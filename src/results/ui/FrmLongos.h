#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace session { class Session; }

namespace results {

// "L A U D O S": the long free-text report of one exam of a requisition. "Gabarito" starts
// from the exam's model text but never over a text already written; after it the text must
// be stored ("Gravar") before "Imprimir Laudo", so what prints is what was stored.
// FrmLongos is opened from the per-requisition entry, FrmLongosEx from the per-exam ones,
// which head it with the result line's exam name and offer no e-mail.
class FrmLongos : public QDialog
{
    Q_OBJECT
public:
    enum class Opener { ByRequisition, ByExam };

    FrmLongos(session::Session &session, Opener opener, const QString &codigoInt, const QString &exam,
              QWidget *parent = nullptr);

    void loadModel();   // "Gabarito"
    void save();        // "Gravar"
    void print();       // "Imprimir Laudo"

private:
    session::Session &m_session;
    Opener m_opener;
    QString m_code;
    QString m_exam;
    QPlainTextEdit *m_text;
    QPushButton *m_model;
    QPushButton *m_save;
    QPushButton *m_print;
};

} // namespace results
