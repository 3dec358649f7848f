#pragma once

#include "reception/PromissoryService.h"

#include <QDialog>
#include <QVariantMap>

class DateField;
class QLineEdit;

namespace session { class Session; }

namespace reception {

// The box "Nota Promissória". A new note for a requisition (objectName FrmPromissoria):
// typed, saved with "Gravar" and printed with "Imprimir" (saved or not). A stored note
// (FrmPromissoriaConsulta, from FrmListaPromi): shown as it was saved, "Imprimir" only.
class FrmPromissoria : public QDialog
{
    Q_OBJECT
public:
    FrmPromissoria(session::Session &session, const QString &codigoInt, QWidget *parent = nullptr);
    FrmPromissoria(session::Session &session, const QVariantMap &stored, QWidget *parent = nullptr);

    void save();
    void print();

private:
    void build(bool stored);
    PromissoryService::Typed typed() const;
    void setReadOnly();

    session::Session &m_session;
    QString m_code;
    QVariantMap m_stored; // the note shown; empty while a new one is typed
    QLineEdit *m_numero = nullptr;
    DateField *m_vencimento = nullptr;
    QLineEdit *m_valor = nullptr;
    QLineEdit *m_cpf = nullptr;
    QLineEdit *m_cidadeUf = nullptr;
    QLineEdit *m_endereco = nullptr;
};

} // namespace reception
