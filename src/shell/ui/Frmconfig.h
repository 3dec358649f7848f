#pragma once

#include "shell/LaboratoryStore.h"
#include "shell/SignatureStore.h"

#include <QDialog>

#include <memory>

class QLabel;
class RowsModel;
namespace Ui { class Frmconfig; }

namespace session { class Session; }

namespace shell {

using session::Session;

// "C O N F I G U R A Ç Õ E S": the laboratory row, the signature pictures, and the way to
// the posts and the patient counter. What it saves reaches the running program at the
// next start.
class Frmconfig : public QDialog
{
    Q_OBJECT
public:
    // rootFolder: where the four standard template folders are.
    Frmconfig(Session &session, const QString &rootFolder, QWidget *parent = nullptr);
    ~Frmconfig() override;

private:
    void load();
    QVariantMap readValues() const;
    void save();
    void chooseLogo();
    void showLogo();
    void showPicture(QLabel *label, const QString &path);
    bool readablePicture(const QString &file);

    void reloadSignatures(int selectId = 0);
    int currentSignature() const; // row in the list, -1 when none
    void showSignature(int row);
    void activateSignature(int row);
    void chooseSignatureFile();
    void newSignature();
    void chooseNewSignatureFile();
    void closeNewSignature();
    void deleteSignature();

    std::unique_ptr<Ui::Frmconfig> ui;
    Session &m_session;
    LaboratoryStore m_laboratory;
    SignatureStore m_signatures;
    RowsModel *m_signatureModel;
    QString m_logo;          // LOGOMARCA
    int m_newSignature = 0;  // ID of the signature the "Nova Assinatura" box posted
    QString m_newSignatureFile; // its picture
};

} // namespace shell
