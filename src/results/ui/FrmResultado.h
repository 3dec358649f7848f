#pragma once

#include "results/ReleaseNote.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
namespace session { class Session; }

namespace results {

// Result entry: the lines of one exam typed one by one (Enter stores the line and goes to
// the next), fixed texts on Ctrl/Alt function keys, abbreviations, the observation, and
// the pending and released marks. One screen in three variants:
//   FrmResultado    "RESULTADOS", any exam of the requisition through the selector
//                   "Exames"; "Todos Lançados", "Liberar", "Pendente"; the observation is
//                   saved on leaving it;
//   FrmResultadoEx  "RESULTADOS - EXAME", the exam of a row of the day by exam;
//   FrmResultadoEx2 the same, the exam chosen in the workbench's exam panel; both with
//                   "Lançado", "Pendência" and "Gravar Obs".
// "Imprimir" prints the exam shown (the lines typed are stored first); "Laudos Longos" opens
// FrmLongos / FrmLongosEx with CODIGO_INT and C_EXAME set on this one.
class FrmResultado : public QDialog
{
    Q_OBJECT
public:
    FrmResultado(session::Session &session, EntryScreen screen, const QString &codigoInt, const QString &exam,
                 QWidget *parent = nullptr);
    ~FrmResultado() override;

    static constexpr const char *kCodeProperty = "CODIGO_INT";
    static constexpr const char *kExamProperty = "C_EXAME";
    static constexpr int kVisibleLines = 18;
    static constexpr int kLineHeight = 22;

    // The function keys of a line's edit box and the text each writes.
    static QString functionKeyText(Qt::KeyboardModifiers modifiers, int key);

    // Shows an exam of the requisition (the selector's choice).
    void showExam(const QString &exam);
    const QString &exam() const { return m_exam; }
    // The edit box of line i (0 first), as shown.
    QLineEdit *lineEdit(int i) const;
    int lineCount() const { return int(m_lines.size()); }

    void releaseAll();
    void release();
    void markPending();
    void runFormulas();
    void saveObservation();
    void openAbbreviations();
    void print();
    void openLongReport();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Line
    {
        qint64 id = 0;
        QString stored; // the value as last stored
        QLineEdit *edit = nullptr;
        bool shown = true; // APARECE not 0
    };

    void buildHeader(QVBoxLayout *layout);
    void buildBody(QVBoxLayout *layout);
    void loadHeader();
    void loadLines();
    void clearLines();
    // Stores line i when its box differs from what is stored (or always when forced).
    bool storeLine(int i, bool always = false);
    bool storePendingLines();
    void writeLine(int i, const QString &text);
    void focusLine(int i);
    int lineOf(QObject *edit) const;
    // The first line from `from` on that takes a value.
    int nextTypedLine(int from) const;
    void showAbbreviationMenu(const QPoint &where);
    void logChosenExam();
    bool requireExam();
    bool requisitionScreen() const { return m_screen == EntryScreen::Requisition; }
    void reloadObservation();

    session::Session &m_session;
    const EntryScreen m_screen;
    const QString m_code;
    QString m_exam;
    QString m_loggedExam;
    QString m_patientName;
    QList<Line> m_lines;
    int m_current = -1;
    bool m_observationChanged = false;

    QComboBox *m_selector = nullptr;
    QLabel *m_description = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_grid = nullptr;
    QPlainTextEdit *m_obs = nullptr;
    QPushButton *m_releaseAll = nullptr;
    QPushButton *m_released = nullptr;
    QList<std::pair<const char *, QLineEdit *>> m_header;
};

} // namespace results
