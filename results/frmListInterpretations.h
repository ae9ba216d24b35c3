#pragma once
#include <QWidget>

class QPushButton;
class QTextEdit;
namespace qui {
class ListGrid;
}

// "List of Interpretations": the department's stock interpretations; the chosen one replaces the
// interpretation of the result window that opened the picker.
class frmListInterpretations : public QWidget {
    Q_OBJECT
public:
    explicit frmListInterpretations(QWidget* parent = nullptr);

    // Shows the picker modally for the interpretation box `target`.
    static void Run(QTextEdit* target);

    qui::ListGrid* mshflxgrdInterpretation = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTextEdit* Target = nullptr; // where a choice goes

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
};
