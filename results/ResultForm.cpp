#include "results/ResultForm.h"

#include "core/frmTransaction_UserValidation.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "patients/clsCashPatientSearch.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/report/Report.h"
#include "platform/ui/Connect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "results/frmListInterpretations.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace modGlobals;
using qui::Tw;

namespace {

// The name a stored code is shown with: "Last, First Middle"; "" for an empty or unknown code. A
// load never shows a pick list, so the code is looked up exactly.
QString nameOfDoctor(const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    const qdb::RecordSet rs =
        gcnMain->query("SELECT LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?", {code.trimmed()});
    if (rs.isEmpty())
        return {};
    return rs.text(0, "LastName") + QStringLiteral(", ") + rs.text(0, "FirstName") + QStringLiteral(" ") +
           rs.text(0, "MiddleName");
}

QString nameOfExam(const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    return gcnMain->scalar("SELECT QelExam FROM BUILD_FILE..tbCoQelExam WHERE QelExamID = ?", {code.trimmed()}).toString();
}

// A stored moment as the workstation shows it ("3/5/2026 9:05:12 AM"); other text as it stands.
QString shown(const QString& stored)
{
    const QDateTime t = qdt::parse(stored);
    return t.isValid() ? modMain::RegionalDateTime(t) : stored;
}

QString composedName(const DoctorRecordData& d)
{
    return d.LastName + QStringLiteral(", ") + d.FirstName + QStringLiteral(" ") + d.MiddleName;
}

// A box the user reads and never types into: Tab and Enter pass it by.
QLineEdit* lockedBox(QWidget* parent, const char* name, const Tw& at)
{
    QLineEdit* b = qui::textBox(parent, name, at);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

ResultForm::ResultForm(const results::ResultLayout& layout, QWidget* parent) : QWidget(parent), m_layout(layout) { build(); }

void ResultForm::build()
{
    const results::ResultLayout& l = m_layout;
    setWindowTitle(l.caption);
    setWindowModality(Qt::ApplicationModal);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (l.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(qui::twSize(l.widthTw, l.heightTw));
    if (l.whiteBack)
        qui::setBackColor(this, QColor(Qt::white));

    const int formW = l.widthTw - 240 - (l.printOnly ? 1700 : 0);
    const int half = formW / 2;
    // Patient's and hospital information.
    fraPatient = qui::frame(this, "fraPatient", QStringLiteral("Patient's Information"), Tw{120, 60, half - 60, 1560});
    fraHospital = qui::frame(this, "fraHospital", QStringLiteral("Hospital Information"), Tw{120 + half, 60, half - 60, 1560});
    const int boxW = half - 60 - 1500;
    const char* const patientLabels[] = {"Family Name ", "Given Name  ", "Middle Name "};
    QLineEdit** patientBoxes[] = {&txtLname, &txtFname, &txtMname};
    const char* const patientNames[] = {"txtLname", "txtFname", "txtMname"};
    for (int i = 0; i < 3; ++i) {
        qui::label(fraPatient, "", QString::fromLatin1(patientLabels[i]), Tw{120, 240 + i * 330, 1300, 285});
        *patientBoxes[i] = lockedBox(fraPatient, patientNames[i], Tw{1440, 240 + i * 330, boxW, 285});
    }
    qui::label(fraPatient, "", QStringLiteral("Birth Date"), Tw{120, 1230, 960, 255});
    txtBdate = lockedBox(fraPatient, "txtBdate", Tw{1080, 1230, 1140, 285});
    qui::label(fraPatient, "", QStringLiteral("Age"), Tw{2250, 1230, 390, 255});
    txtAge = lockedBox(fraPatient, "txtAge", Tw{2640, 1230, 360, 285});
    qui::label(fraPatient, "", QStringLiteral("Sex"), Tw{3030, 1230, 360, 255});
    txtSex = lockedBox(fraPatient, "txtSex", Tw{3390, 1230, 420, 285});
    const char* const hospitalLabels[] = {"Hospital No.", "Admission No.", "Admission Date", "Room No."};
    QLineEdit** hospitalBoxes[] = {&txtHospNum, &txtIdNum, &txtAdmDate, &txtRoom};
    const char* const hospitalNames[] = {"txtHospNum", "txtIdNum", "txtAdmDate", "txtRoom"};
    for (int i = 0; i < 4; ++i) {
        qui::label(fraHospital, "", QString::fromLatin1(hospitalLabels[i]), Tw{120, 240 + i * 330, 1420, 285});
        *hospitalBoxes[i] = lockedBox(fraHospital, hospitalNames[i], Tw{1560, 240 + i * 330, boxW - 120, 285});
    }

    // The request: number, dates, exam, doctors and the layout's extra field.
    const int extra = (l.caseNumber || l.diagnosis || l.timeCollect) ? 1 : 0;
    fraRequest = qui::frame(this, "fraRequest", QString(), Tw{120, 1680, formW, 1200 + extra * 330});
    const int colW = formW / 2;
    const int rbox = colW - 1500 - 480;
    qui::label(fraRequest, "", QStringLiteral("Trans. No."), Tw{120, 150, 1300, 255});
    txtRequestNum = lockedBox(fraRequest, "txtRequestNum", Tw{1440, 150, rbox, 285});
    qui::label(fraRequest, "", QStringLiteral("Trans. Date"), Tw{120, 480, 1300, 255});
    txtTransDate = lockedBox(fraRequest, "txtTransDate", Tw{1440, 480, rbox, 285});
    qui::label(fraRequest, "", QStringLiteral("Result Date"), Tw{120, 810, 1300, 255});
    if (l.resultDatePicker)
        txtResultDate = m_resultDateBox = qui::dateBox(fraRequest, "txtResultDate", Tw{1440, 810, rbox, 285});
    else
        txtResultDate = qui::textBox(fraRequest, "txtResultDate", Tw{1440, 810, rbox, 285});
    qui::label(fraRequest, "", QStringLiteral("Exam Name"), Tw{colW, 150, 1300, 255});
    txtExamName = lockedBox(fraRequest, "txtExamName", Tw{colW + 1320, 150, rbox, 285});
    qui::label(fraRequest, "", QStringLiteral("Doctor"), Tw{colW, 480, 1300, 255});
    txtDoctor = qui::textBox(fraRequest, "txtDoctor", Tw{colW + 1320, 480, rbox, 285});
    cmdDoctor = qui::button(fraRequest, "cmdDoctor", QStringLiteral("..."), Tw{colW + 1340 + rbox, 480, 360, 285});
    QLabel* lblPulmonologist = qui::label(fraRequest, "", QStringLiteral("Pulmonologist"), Tw{colW, 810, 1300, 255});
    txtPulmonologist = qui::textBox(fraRequest, "txtPulmonologist", Tw{colW + 1320, 810, rbox, 285});
    cmdPulmonologist = qui::button(fraRequest, "cmdPulmonologist", QStringLiteral("..."), Tw{colW + 1340 + rbox, 810, 360, 285});
    if (!l.pulmonologistShown) {
        // Hidden, and nothing shows them.
        lblPulmonologist->setVisible(false);
        txtPulmonologist->setVisible(false);
        cmdPulmonologist->setVisible(false);
    }
    if (l.caseNumber) {
        qui::label(fraRequest, "", QStringLiteral("Case No."), Tw{120, 1140, 1300, 255});
        txtCaseNum = qui::textBox(fraRequest, "txtCaseNum", Tw{1440, 1140, rbox, 285});
    }
    if (l.diagnosis) {
        qui::label(fraRequest, "", QStringLiteral("Diagnosis"), Tw{120, 1140, 1300, 255});
        txtDiagnosis = qui::textBox(fraRequest, "txtDiagnosis", Tw{1440, 1140, formW - 1680, 285});
    }
    if (l.timeCollect) {
        qui::label(fraRequest, "", QStringLiteral("Time of  Collection"), Tw{colW, 1140, 1740, 255});
        txtTimeCollect = new QDateTimeEdit(fraRequest);
        txtTimeCollect->setObjectName(QStringLiteral("txtTimeCollect"));
        txtTimeCollect->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
        txtTimeCollect->setGeometry(qui::twRect(colW + 1760, 1140, formW - colW - 1880, 285));
    }

    // The tabs: the value boxes (and check boxes), the interpretation. The analyzer frame stands
    // level with the tab captions, between the request frame and the tab's page.
    const int tabTop = 1680 + 1260 + extra * 330 + (l.analyzerFrame ? 180 : 0);
    const int bottomRoom = l.printOnly ? (l.technician ? 600 : 120) : 660;
    const int tabH = l.heightTw - tabTop - bottomRoom - 60;
    QList<QWidget*> pages;
    if (!l.tabs.isEmpty()) {
        sstbResultEntry = new QTabWidget(this);
        sstbResultEntry->setObjectName(QStringLiteral("sstbResultEntry"));
        sstbResultEntry->setGeometry(qui::twRect(120, tabTop, formW, tabH));
    }
    for (const QString& caption : l.tabs) {
        auto* page = new QWidget(sstbResultEntry);
        sstbResultEntry->addTab(page, caption);
        pages << page;
    }
    QWidget* values = pages.value(0);
    QWidget* second = pages.value(1);

    // Value boxes: those without a normal range down the left, those with one down the right.
    // The named layout places its boxes itself (buildProfile).
    const int n = l.namedProfile ? 0 : int(l.boxes.size());
    int leftRow = 0, rightRow = 0;
    const int pageW = formW - 120;
    const int labelW = 1650, rightLabelW = 1200, entryW = 1300, normalW = 1400;
    const bool flagsOnValues = !l.flags.isEmpty() && l.interpretation != results::Interpretation::HiddenBox;
    int flagRowTop = 0;
    // Headings over the right column's labels, boxes and normal ranges take a line above the rows.
    const int headingRoom = l.rangeHeadings.isEmpty() ? 0 : 300;
    if (!l.fifteenGrid && n > 0) {
        const int x = pageW / 2;
        const int cx[] = {x, x + rightLabelW, x + rightLabelW + entryW + 120};
        const int cw[] = {rightLabelW, entryW, normalW};
        for (int c = 0; c < l.rangeHeadings.size() && c < 3; ++c)
            if (!l.rangeHeadings[c].isEmpty())
                qui::label(values, "", l.rangeHeadings[c], Tw{cx[c], 120, cw[c], 255});
    }
    if (l.fifteenGrid) {
        // Column captions over both halves.
        const int cw[] = {rightLabelW, entryW + 120, normalW};
        for (int half = 0; half < 2; ++half) {
            int x = half ? pageW / 2 : 120;
            for (int c = 0; c < l.columnCaptions.size() && c < 3; ++c) {
                QLabel* cap = qui::label(values, "", l.columnCaptions[c], Tw{x, 90, cw[c], 255});
                QFont f = cap->font();
                f.setBold(true);
                cap->setFont(f);
                x += cw[c];
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        const results::ValueBox& b = l.boxes[i];
        // The fifteen-value grid: 0-6 down the left half, 7-13 down the right, 14 across the bottom.
        const bool right = l.fifteenGrid ? (i >= 7 && i < 14) : (b.right || b.normal.has_value());
        const int row = l.fifteenGrid ? (i < 7 ? i : (i < 14 ? i - 7 : 7)) : (right ? rightRow++ : leftRow++);
        const int x = right ? pageW / 2 : 120;
        const int lw = (l.fifteenGrid && b.wide) ? 1920 : (right || l.fifteenGrid) ? rightLabelW : labelW;
        const int y = (l.fifteenGrid ? 390 : 120 + headingRoom) + row * 330;
        QWidget* label = nullptr;
        // A check box may stand for a box's label (the device flags of NEXOW).
        const int flag = flagsOnValues ? int(l.flags.indexOf(b.label)) : -1;
        if (flag < 0)
            label = qui::label(values, "", b.label, Tw{x, y, lw, 285});
        const int width = b.wide ? (l.fifteenGrid ? pageW - 360 - lw : entryW + 120 + normalW) : entryW;
        QLineEdit* e = qui::textBox(values, qPrintable(QStringLiteral("txtEntry_%1").arg(i)), Tw{x + lw, y, width, 285});
        e->setAlignment(Qt::AlignCenter);
        e->setVisible(!b.hidden);
        if (label)
            label->setVisible(!b.hidden);
        txtEntry << e;
        QLineEdit* normal = nullptr;
        if (b.normal) {
            normal = qui::textBox(values, qPrintable(QStringLiteral("txtNormal_%1").arg(i)),
                                  Tw{x + lw + entryW + 120, y, normalW, 285});
            normal->setText(*b.normal);
            normal->setReadOnly(!l.normalsEditable);
            if (!l.normalsEditable)
                normal->setFocusPolicy(Qt::NoFocus); // shown only: Enter goes from value to value
            normal->setVisible(!b.hidden);
        }
        txtNormal << normal;
        flagRowTop = qMax(flagRowTop, y + 420);
    }
    // Check boxes: where the layout places them; else beside the box they label, or in a row under the
    // value boxes.
    for (int k = 0; k < l.flags.size(); ++k) {
        const QString name = QStringLiteral("chkABG_%1").arg(k);
        QCheckBox* c = nullptr;
        const int boxIndex = flagsOnValues ? [&] {
            for (int i = 0; i < n; ++i)
                if (l.boxes[i].label == l.flags[k])
                    return i;
            return -1;
        }()
                                           : -1;
        if (k < l.flagPlaces.size()) {
            const results::TabPlace& p = l.flagPlaces[k];
            c = qui::checkBox(pages.value(p.tab, values), qPrintable(name), l.flags[k], Tw{p.left, p.top, p.width, 285});
        } else if (boxIndex >= 0) {
            const QRect r = txtEntry[boxIndex]->geometry();
            c = qui::checkBox(values, qPrintable(name), l.flags[k], Tw{r.x() * 15 - labelW, r.y() * 15, labelW - 60, 285});
        } else {
            c = qui::checkBox(values, qPrintable(name), l.flags[k], Tw{120 + (k % 4) * 1500, flagRowTop, 1440, 285});
        }
        chkABG << c;
    }
    for (const results::TabHeading& h : l.headings) {
        QLabel* heading = qui::label(pages.value(h.at.tab, values), "", h.text, Tw{h.at.left, h.at.top, h.at.width, 255});
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
    }
    // The interpretation.
    QWidget* interpPage = second ? second : (values ? values : this);
    txtResult = qui::textArea(interpPage, "txtResult", Tw{120, 120, pageW - 120, tabH - 600});
    txtResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (l.interpretation == results::Interpretation::TabDisabled && sstbResultEntry && sstbResultEntry->count() > 1)
        sstbResultEntry->setTabEnabled(1, false);
    if (l.interpretation == results::Interpretation::HiddenBox)
        txtResult->setVisible(false);
    if (l.namedProfile)
        buildProfile(values, interpPage, pageW);
    if (l.analyzerFrame) {
        // Level with the tab captions, at the right; the choice is stored nowhere.
        fraAnalyzer = qui::frame(this, "fraAnalyzer", QStringLiteral("Type Of Analyzer"), Tw{120 + formW - 2400, tabTop - 180, 2400, 540});
        optISTAT = new QRadioButton(QStringLiteral("I-STAT"), fraAnalyzer);
        optISTAT->setObjectName(QStringLiteral("optISTAT"));
        optISTAT->setGeometry(qui::twRect(120, 220, 1000, 255));
        optABL = new QRadioButton(QStringLiteral("ABL"), fraAnalyzer);
        optABL->setObjectName(QStringLiteral("optABL"));
        optABL->setGeometry(qui::twRect(1260, 220, 1000, 255));
    }

    // The peak flow frame stands where the tabs stand, before the buttons in the tab order.
    if (l.peakFlow)
        buildPeakFrame(tabTop);

    // Buttons: beside the frames for the default layout, in a row at the bottom otherwise.
    if (l.printOnly) {
        const int x = l.widthTw - 1700;
        cmdPrint = qui::button(this, "cmdPrint", l.print.button, Tw{x, 120, 1560, 495});
        cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{x, 680, 1560, 495});
        cmdCancel = qui::button(this, "cmdCancel", l.closeButton, Tw{x, 1240, 1560, 495});
        cmdPrintOnly = qui::button(this, "cmdPrintOnly", QStringLiteral("  Print Only"), Tw{x, 1800, 1560, 495});
    } else {
        const int y = l.heightTw - 600;
        cmdPrint = qui::button(this, "cmdPrint", l.print.button, Tw{l.widthTw - 3 * 1680, y, 1560, 495});
        cmdSave = qui::button(this, "cmdSave", QStringLiteral("&Save"), Tw{l.widthTw - 2 * 1680, y, 1560, 495});
        cmdCancel = qui::button(this, l.cancelName.toLatin1().constData(), l.closeButton, Tw{l.widthTw - 1680, y, 1560, 495});
    }
    cmdListInterpretations =
        qui::button(this, "cmdListInterpretations", QStringLiteral("Interpretations"), Tw{120, 120, 1560, 495});
    cmdListInterpretations->setVisible(false);
    if (!l.backPicture.isEmpty()) {
        // The picture fills the window behind everything; the frames stand white on it.
        picBackground = new QLabel(this);
        picBackground->setObjectName(QStringLiteral("picBackground"));
        picBackground->setPixmap(QPixmap(l.backPicture));
        picBackground->setScaledContents(true);
        picBackground->setGeometry(rect());
        picBackground->lower();
        for (QGroupBox* f : {fraPatient, fraHospital, fraRequest, fraPeak})
            if (f)
                qui::setBackColor(f, QColor(Qt::white));
    }
    if (l.technician) {
        txtUserName = lockedBox(this, "txtUserName", Tw{600, l.heightTw - 480, 4200, 345});
        QFont f = txtUserName->font();
        f.setBold(true);
        f.setItalic(true);
        txtUserName->setFont(f);
        txtUserName->setStyleSheet(QStringLiteral("QLineEdit { color: red; background-color: rgb(192, 255, 192); }"));
    }
    if (l.loginUserName) {
        // The user's name at the bottom left, beside a small picture, level with the buttons.
        auto* picture = qui::label(this, "", QString(), Tw{60, l.heightTw - 570, 420, 420});
        picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(24, 24));
        txtUserName = lockedBox(this, "txtUserName", Tw{480, l.heightTw - 540, 2880, 345});
        txtUserName->setPlaceholderText(QStringLiteral("Technician Name"));
        QFont f = txtUserName->font();
        f.setBold(true);
        f.setItalic(true);
        txtUserName->setFont(f);
        txtUserName->setStyleSheet(QStringLiteral("QLineEdit { color: white; background-color: blue; }"));
        cmdPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
        cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    }

    // The note of a result another window saved, shown by the load when there is one.
    lblNotShown = qui::label(this, "lblNotShown", QString());
    lblNotShown->setWordWrap(true);
    lblNotShown->setFrameShape(QFrame::Box);
    lblNotShown->setMargin(4);
    QFont noteFont = lblNotShown->font();
    noteFont.setBold(true);
    lblNotShown->setFont(noteFont);
    lblNotShown->setStyleSheet(QStringLiteral("QLabel { color: rgb(128, 0, 0); background-color: rgb(255, 255, 192); }"));
    lblNotShown->setVisible(false);

    // Handlers, keys.
    qui::onClick(cmdSave, this, &ResultForm::cmdSave_Click);
    qui::onClick(cmdPrint, this, &ResultForm::cmdPrint_Click);
    qui::onClick(cmdCancel, this, &ResultForm::cmdCancel_Click);
    if (cmdPrintOnly)
        qui::onClick(cmdPrintOnly, this, &ResultForm::cmdPrintOnly_Click);
    qui::onClick(cmdDoctor, this, &ResultForm::cmdDoctor_Click);
    qui::onClick(cmdPulmonologist, this, &ResultForm::cmdPulmonologist_Click);
    qui::onClick(cmdListInterpretations, this, &ResultForm::cmdListInterpretations_Click);
    qui::connectGuarded(txtDoctor, &QLineEdit::returnPressed, this, tr("Doctor"), &ResultForm::cmdDoctor_Click);
    if (l.tracksDirty)
        qui::connectGuarded(txtResult, &QTextEdit::textChanged, this, tr("Interpretation"), &ResultForm::txtResult_Change);
    qui::installApostropheToBackquote(this);
    qui::installEnterAsTab(this);
    qui::installUpperCase(txtDoctor);
    for (QWidget* w :
         {static_cast<QWidget*>(txtDoctor), static_cast<QWidget*>(txtPulmonologist), static_cast<QWidget*>(txtResultDate)})
        qui::keepEnter(w);
    if (txtCaseNum)
        qui::keepEnter(txtCaseNum);
    if (txtDiagnosis)
        qui::keepEnter(txtDiagnosis);
    if (l.namedProfile) {
        // Enter moves on only from the value boxes and the sample type.
        for (QWidget* w :
             std::initializer_list<QWidget*>{txtSample, txtAccession, txtTemp, txtResult19, txtTimeAnalysis, txtTimeDrawn})
            qui::keepEnter(w);
    }
    for (QLineEdit* box : txtTrials)
        qui::keepEnter(box);
    if (txtHeight)
        qui::keepEnter(txtHeight);
    txtDoctor->installEventFilter(this);
}

void ResultForm::buildPeakFrame(int top)
{
    fraPeak = qui::frame(this, "fraPeak", QString(), Tw{1920, top + 60, 4665, 3240});
    qui::label(fraPeak, "", QStringLiteral("Height"), Tw{480, 450, 1080, 285});
    txtHeight = qui::textBox(fraPeak, "txtHeight", Tw{1680, 420, 2400, 315});
    qui::label(fraPeak, "", QStringLiteral("Trials"), Tw{480, 1110, 1080, 285});
    for (int i = 0; i < 3; ++i)
        txtTrials << qui::textBox(fraPeak, qPrintable(QStringLiteral("txtTrials_%1").arg(i)),
                                  Tw{1680, 1080 + i * 540, 2400, 315});
}

void ResultForm::buildProfile(QWidget* profile, QWidget* interpretation, int pageW)
{
    const results::ResultLayout& l = m_layout;
    // A boxed caption, as the labels and units of this layout stand.
    auto boxed = [](QWidget* parent, const QString& text, const Tw& at) {
        QLabel* c = qui::label(parent, "", text, at);
        c->setFrameShape(QFrame::Box);
        c->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        c->setIndent(4);
        return c;
    };
    // Left column: the sample.
    const struct {
        const char* label;
        const char* name;
        QLineEdit** box;
    } left[] = {{"Sample #", "txtSample", &txtSample},
                {"Accession #", "txtAccession", &txtAccession},
                {"Sample Type", "txtSampleType", &txtSampleType},
                {"Patient Temp.", "txtTemp", &txtTemp},
                {"FIO2(%/lpm)", "txtResult19", &txtResult19}};
    int y = 240;
    for (const auto& row : left) {
        boxed(profile, QString::fromLatin1(row.label), Tw{120, y, 1440, 315});
        *row.box = qui::textBox(profile, row.name, Tw{1590, y, 1800, 315});
        y += 390;
    }
    // Right column: the two times, then the shown value boxes with their units.
    const int x = pageW / 2;
    const int pickerW = pageW - x - 1590 - 60;
    auto picker = [&](const char* name, const char* label, int top) {
        boxed(profile, QString::fromLatin1(label), Tw{x, top, 1560, 315});
        auto* p = new QDateTimeEdit(profile);
        p->setObjectName(QString::fromLatin1(name));
        p->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
        p->setGeometry(qui::twRect(x + 1590, top, pickerW, 315));
        return p;
    };
    txtTimeAnalysis = picker("txtTimeAnalysis", "Time of Analysis", 240);
    txtTimeDrawn = picker("txtTimeDrawn", "Time Drawn", 630);
    // Three hidden boxes stand on the interpretation tab: nothing shows them.
    int shownRow = 0, hiddenRow = 0;
    for (int i = 0; i < l.boxes.size(); ++i) {
        const results::ValueBox& b = l.boxes[i];
        QWidget* page = b.hidden ? interpretation : profile;
        const int top = b.hidden ? 120 + (hiddenRow++) * 390 : 1020 + (shownRow++) * 390;
        const int bx = b.hidden ? 120 : x;
        QLabel* label = boxed(page, b.label, Tw{bx, top, 1680, 315});
        QLineEdit* e = qui::textBox(page, qPrintable(QStringLiteral("txtResult_%1").arg(i)), Tw{bx + 1710, top, 1200, 315});
        e->setAlignment(Qt::AlignCenter);
        QLabel* unit = boxed(page, b.unit, Tw{bx + 2940, top, 900, 315});
        for (QWidget* w : std::initializer_list<QWidget*>{label, e, unit})
            w->setVisible(!b.hidden);
        txtEntry << e;
        txtNormal << nullptr;
    }
    // The interpretation fills its tab; long lines scroll sideways.
    txtResult->setObjectName(QStringLiteral("txtInterpretation"));
    auto* fill = new QVBoxLayout(interpretation);
    fill->setContentsMargins(4, 4, 4, 4);
    fill->addWidget(txtResult);
    txtResult->setLineWrapMode(QTextEdit::NoWrap);
    txtResult->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtResult->setFont(qui::designFont(QStringLiteral("Verdana"), 9.75));
    // Tab order: the left column, then the right.
    QWidget* order[] = {txtSample,   txtAccession, txtSampleType, txtTemp,     txtResult19, txtTimeAnalysis, txtTimeDrawn,
                        txtEntry[0], txtEntry[1],  txtEntry[2],   txtEntry[3], txtEntry[5], txtEntry[7]};
    for (std::size_t k = 1; k < std::size(order); ++k)
        setTabOrder(order[k - 1], order[k]);
}

void ResultForm::trail(const QString& text) { gobjCashPatientSearch->Update_LogFile(gstrEmployeeCode, text); }

void ResultForm::Form_Load()
{
    move(0, 0);
    if (m_layout.technician) {
        txtUserName->clear();
        TechnicianCode = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : QString();
    }
    if (m_layout.loginUserName)
        txtUserName->setText(gobjCurrentUser ? gobjCurrentUser->employeename() : QString());
    // A result another window saved: its values are that window's, in that window's places. This
    // window shows none of them, and says so.
    const std::optional<QString> stored = results::storedLayout(*gcnMain, PatRequestNum);
    const bool othersResult = !results::storedResultAccess(stored, m_layout.window).show;
    LoadResultHeader();
    if (ShowRecord)
        loadSaved(!othersResult);
    else
        loadNew();
    if (othersResult)
        showNotShown(results::otherWindowNotShownText(*stored));
    trail(QStringLiteral("Open Result Entry Form; "));
    rsResult = qdb::RecordSet();
    if (m_layout.technician) {
        const qdb::RecordSet rs = gcnMain->query(
            "SELECT coalesce(Lastname, '') || ', ' || coalesce(FirstName, '') || ' ' || coalesce(Middlename, '') AS UserName "
            "FROM Password..tbPasswordMaster WHERE EmployeeID = ?",
            {TechnicianCode});
        if (!rs.isEmpty())
            txtUserName->setText(rs.text(0, "UserName"));
    }
    // Long names show from their start.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setCursorPosition(0);
    if (m_layout.fifteenGrid || m_layout.namedProfile)
        ; // no box takes the focus
    else if (txtHeight)
        qui::focusOnShow(this, txtHeight);
    else if (m_layout.interpretation == results::Interpretation::Tab) {
        // The interpretation takes the focus, at the opening and each time the window becomes active
        // again (back from the doctor picker, a message): its tab is shown so that the box can take it.
        const auto showInterpretation = [this] {
            if (sstbResultEntry && sstbResultEntry->indexOf(txtResult->parentWidget()) >= 0)
                sstbResultEntry->setCurrentWidget(txtResult->parentWidget());
        };
        showInterpretation();
        qui::focusOnActivation(this, txtResult, showInterpretation);
    } else
        qui::focusOnShow(this, txtEntry.value(0));
}

void ResultForm::LoadResultHeader()
{
    auto fillPatient = [&](const QString& last, const QString& first, const QString& middle, const QString& age,
                           const QString& birth, const QString& sex) {
        txtHospNum->setText(PatHospNum);
        txtLname->setText(last);
        txtFname->setText(first);
        txtMname->setText(middle);
        txtAge->setText(age);
        txtBdate->setText(birth);
        txtSex->setText(sex);
    };
    clsPatientMaster* master = gobjPatient ? gobjPatient->clsPatientMaster() : nullptr;
    if (master && master->LoadPatient(PatHospNum)) {
        fillPatient(master->LastName(), master->FirstName(), master->MiddleName(), master->Age(), master->BirthDate(),
                    master->Sex());
        clsAdmission* admission = gobjPatient->clsAdmission();
        if (admission->OpenAdmission(PatIdNum)) {
            txtIdNum->setText(PatIdNum);
            txtRoom->setText(admission->Room().RoomID);
            txtAdmDate->setText(admission->AdmissionDate());
            return;
        }
        rsResult = gcnMain->call("CLINICAL_AREA..sp_pulmosearchoutpatient", {PatIdNum});
        if (!rsResult.isEmpty()) {
            txtIdNum->setText(PatIdNum);
            txtRoom->setText(QStringLiteral("OPD"));
            txtAdmDate->setText(rsResult.text(0, "AdmDate"));
        }
        return;
    }
    rsResult = gcnMain->call("CLINICAL_AREA..sp_pulmosearchcashpatient", {PatHospNum});
    if (rsResult.isEmpty())
        return;
    fillPatient(rsResult.text(0, "LastName"), rsResult.text(0, "FirstName"), rsResult.text(0, "MiddleName"),
                rsResult.text(0, "Age"), rsResult.text(0, "BirthDate"), rsResult.text(0, "Sex"));
    txtIdNum->setText(PatIdNum);
    txtRoom->setText(QStringLiteral("OPD"));
    txtAdmDate->setText(qdt::shortDate(QDate::currentDate()));
}

// The saved result; with `showValues` false (another window's result) the patient and the request
// only.
void ResultForm::loadSaved(bool showValues)
{
    rsResult = gcnMain->call("CLINICAL_AREA..sp_pulmosearchresult", {PatRequestNum});
    if (rsResult.isEmpty()) {
        // Resulted without a saved header ("  Print Only"): the request row tells the exam, the
        // dates and the doctor, so that the values can be keyed and saved now. The result keeps the
        // moment it was resulted, as the log book holds it and the printed form showed it.
        loadNew();
        const qdb::RecordSet logBook = gcnMain->call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook"),
                                                     {QStringLiteral("1"), RequestPatientType, txtIdNum->text(),
                                                      QStringLiteral("PA"), ExamItemID.trimmed(), NurseRequestNum});
        if (!logBook.isEmpty() && qdt::parse(logBook.text(0, "resultdate")).isValid())
            showNewResultMoment(logBook.text(0, "resultdate"));
    } else {
        txtRequestNum->setText(PatRequestNum);
        txtTransDate->setText(shown(rsResult.text(0, "transdate")));
        showResultDate(rsResult.text(0, "resultdate"));
        ExamItemID = rsResult.text(0, "ItemID");
        txtExamName->setText(nameOfExam(ExamItemID));
        RequestPatientType = rsResult.text(0, "PatientType");
        const QString doctor = rsResult.text(0, "DoctorID");
        if (!doctor.trimmed().isEmpty()) {
            const QString name = nameOfDoctor(doctor);
            if (!name.isEmpty()) {
                DoctorCode = doctor.trimmed();
                txtDoctor->setText(name);
            }
        }
        // The fifteen-value windows read their interpretation from the header.
        if (m_layout.fifteenGrid && showValues)
            txtResult->setPlainText(rsResult.text(0, "result"));
    }
    if (!showValues) {
        // As for a new result of this window: its times start at the result's moment.
        const QDateTime t = qdt::parse(resultDateText());
        if (t.isValid() && txtTimeCollect)
            txtTimeCollect->setDateTime(t);
        if (t.isValid() && m_layout.namedProfile) {
            txtTimeAnalysis->setDateTime(t);
            txtTimeDrawn->setDateTime(t);
        }
        return;
    }
    if (m_layout.values == results::ValuesForm::Peak) {
        loadPeakValues();
        return;
    }
    rsResult = gcnMain->call("CLINICAL_AREA..sp_PulmoRetrieveResults", {PatRequestNum});
    if (rsResult.isEmpty())
        return;
    if (m_layout.namedProfile) {
        loadProfile();
        return;
    }
    if (!m_layout.fifteenGrid)
        txtResult->setPlainText(rsResult.text(0, "Interpretation"));
    for (int i = 0; i < txtEntry.size(); ++i)
        txtEntry[i]->setText(rsResult.text(0, i + 2));
    PulmonologistCode = rsResult.text(0, "pulmonologist");
    txtPulmonologist->setText(nameOfDoctor(PulmonologistCode));
    if (m_layout.technician)
        TechnicianCode = rsResult.text(0, "RT");
    if (txtCaseNum)
        txtCaseNum->setText(rsResult.text(0, "CaseNum"));
    if (txtDiagnosis)
        txtDiagnosis->setText(rsResult.text(0, "Diagnosis"));
    if (txtTimeCollect) {
        // An empty or unreadable stored time shows the result date.
        QDateTime t = qdt::parse(rsResult.text(0, "TimeCollect"));
        if (!t.isValid())
            t = qdt::parse(txtResultDate->text());
        if (t.isValid())
            txtTimeCollect->setDateTime(t);
    }
    if (!chkABG.isEmpty()) {
        // LoadFlags: the saved list of this layout's check boxes.
        const QString saved = rsResult.text(0, m_layout.values == results::ValuesForm::Eighteen ? "Interpret" : "ABG");
        const QList<bool> flags = results::loadFlags(saved, int(chkABG.size()));
        for (int k = 0; k < chkABG.size(); ++k)
            chkABG[k]->setChecked(flags[k]);
    }
}

// The note across the top of the window: the window grows by its strip and everything else moves
// down under it, so that it covers no box in any layout, and its text shows whole.
void ResultForm::showNotShown(const QString& text)
{
    lblNotShown->setText(text);
    const QRect at = qui::twRect(120, 60, m_layout.widthTw - 240, 0);
    const int h = lblNotShown->heightForWidth(at.width());
    lblNotShown->setGeometry(at.x(), at.y(), at.width(), h);
    moveBelowNote(h + at.y() - m_noteStrip);
    lblNotShown->setVisible(true);
    lblNotShown->raise();
}

// Once this window's own result replaced the other window's, the note goes and the window is as
// designed again.
void ResultForm::hideNotShown()
{
    lblNotShown->setVisible(false);
    moveBelowNote(-m_noteStrip);
}

void ResultForm::moveBelowNote(int dy)
{
    if (dy == 0)
        return;
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c != lblNotShown && c != picBackground)
            c->move(c->x(), c->y() + dy);
    m_noteStrip += dy;
    setFixedSize(width(), height() + dy);
    if (picBackground)
        picBackground->setGeometry(rect());
}

// The named boxes read back by column name; the pulmonologist is never loaded here.
void ResultForm::loadProfile()
{
    const qdb::RecordSet& rs = rsResult;
    // An empty or unreadable stored time shows the result date.
    const QDateTime resultDate = qdt::parse(resultDateText());
    for (const auto& [picker, column] : {std::pair{txtTimeAnalysis, "TimeAnalysis"}, std::pair{txtTimeDrawn, "TimeDrawn"}}) {
        QDateTime t = qdt::parse(rs.text(0, column));
        if (!t.isValid())
            t = resultDate;
        if (t.isValid())
            picker->setDateTime(t);
    }
    for (int i = 0; i < txtEntry.size(); ++i)
        txtEntry[i]->setText(rs.text(0, results::valueColumn(m_layout, i)));
    txtSample->setText(rs.text(0, "SampleNum"));
    txtAccession->setText(rs.text(0, "AccessionNum"));
    txtResult->setPlainText(rs.text(0, "Interpretation"));
    txtSampleType->setText(rs.text(0, "SampleType"));
    txtTemp->setText(rs.text(0, "Temperature"));
    txtResult19->setText(rs.text(0, "Result19"));
}

void ResultForm::loadNew()
{
    rsResult = gcnMain->query("SELECT *, getdate() AS [Server Date] FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
                              {PatRequestNum});
    if (rsResult.isEmpty())
        return;
    txtRequestNum->setText(PatRequestNum);
    txtTransDate->setText(shown(rsResult.text(0, "transdate")));
    ExamItemID = rsResult.text(0, "ItemID");
    txtExamName->setText(nameOfExam(ExamItemID));
    DoctorCode = rsResult.text(0, "DoctorID");
    txtDoctor->setText(nameOfDoctor(DoctorCode));
    RequestPatientType = rsResult.text(0, "PatientType");
    NurseRequestNum = rsResult.text(0, "NurseRequestNum");
    showNewResultMoment(rsResult.text(0, "Server Date"));
}

// The moment of a result not saved yet: the result date box, and the time pickers a layout has,
// which start at the same moment.
void ResultForm::showNewResultMoment(const QString& stored)
{
    showResultDate(stored);
    const QDateTime t = qdt::parse(stored);
    if (!t.isValid())
        return;
    if (txtTimeCollect)
        txtTimeCollect->setDateTime(t);
    if (m_layout.namedProfile) {
        txtTimeAnalysis->setDateTime(t);
        txtTimeDrawn->setDateTime(t);
    }
}

// The peak flow values: the result date (again), the pulmonologist, the height and the trials.
void ResultForm::loadPeakValues()
{
    rsResult = gcnMain->call(results::savedValuesProcedure(m_layout), {PatRequestNum});
    if (rsResult.isEmpty())
        return;
    showResultDate(rsResult.text(0, "resultdate"));
    PulmonologistCode = rsResult.text(0, "pulmonologist");
    txtHeight->setText(rsResult.text(0, "Height"));
    for (int i = 0; i < txtTrials.size(); ++i)
        txtTrials[i]->setText(rsResult.text(0, QStringLiteral("trial%1").arg(i + 1)));
    txtPulmonologist->setText(nameOfDoctor(PulmonologistCode));
}

// A stored moment into the result date box: as the workstation shows it, or, in a date box, its day
// (the box keeps its time of day). A date box keeps what it holds when the value reads as no date.
void ResultForm::showResultDate(const QString& stored)
{
    if (!m_resultDateBox) {
        txtResultDate->setText(shown(stored));
        return;
    }
    const QDateTime t = qdt::parse(stored);
    if (!t.isValid())
        return;
    m_resultDateBox->setDate(t.date());
    m_resultTime = t.time();
}

QString ResultForm::resultDateText() const
{
    if (!m_resultDateBox)
        return txtResultDate->text();
    if (m_resultDateBox->isNull())
        return {};
    const std::optional<QDate> day = m_resultDateBox->date();
    if (!day)
        return m_resultDateBox->displayText();
    return modMain::RegionalDateTime(QDateTime(*day, m_resultTime.isValid() ? m_resultTime : QTime(0, 0)));
}

void ResultForm::txtResult_Change() { IsDirty = !txtResult->toPlainText().isEmpty(); }

QString ResultForm::saveUser(bool* refused)
{
    *refused = false;
    if (m_layout.saveUser == results::SaveUserRule::CoSigner && gblnAllowValidate) {
        const QString id = frmTransaction_UserValidation::Run().trimmed();
        if (id.isEmpty())
            *refused = true;
        return id;
    }
    return gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : QString();
}

results::ResultInput ResultForm::input(const QString& user) const
{
    results::ResultInput in;
    in.requestNum = txtRequestNum->text().trimmed();
    in.interpretation = txtResult->toPlainText();
    for (const QLineEdit* e : txtEntry)
        in.values << e->text();
    for (const QCheckBox* c : chkABG)
        in.flags << c->isChecked();
    in.caseNumber = txtCaseNum ? txtCaseNum->text() : QString();
    in.diagnosis = txtDiagnosis ? txtDiagnosis->text() : QString();
    in.pulmonologistCode = PulmonologistCode;
    in.user = user;
    if (txtTimeCollect)
        in.timeCollect = modMain::RegionalDateTime(txtTimeCollect->dateTime()).trimmed();
    if (m_layout.namedProfile) {
        in.sample = txtSample->text();
        in.accession = txtAccession->text();
        in.timeAnalysis = modMain::RegionalDateTime(txtTimeAnalysis->dateTime());
        in.timeDrawn = modMain::RegionalDateTime(txtTimeDrawn->dateTime());
        in.sampleType = txtSampleType->text();
        in.temperature = txtTemp->text();
        in.fio2 = txtResult19->text();
    }
    in.resultDate = resultDateText();
    in.height = txtHeight ? txtHeight->text() : QString();
    for (const QLineEdit* t : txtTrials)
        in.trials << t->text();
    return in;
}

results::StatusStepInput ResultForm::statusInput(const QString& user) const
{
    return {RequestPatientType, ExamItemID, PatIdNum, txtIdNum->text(), NurseRequestNum, resultDateText(), user};
}

bool ResultForm::SaveResult()
{
    bool refused = false;
    const QString user = saveUser(&refused);
    if (refused) {
        IsSaved = false;
        return false;
    }
    // Checks before the transaction: the result date, and a result saved elsewhere for a request this
    // window opened as new.
    if (const QString bad = results::checkResultDate(resultDateText()); !bad.isEmpty()) {
        qui::msgBox(bad, qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
        txtResultDate->setFocus();
        return false;
    }
    const QString request = txtRequestNum->text().trimmed();
    bool mayExist = ShowRecord || m_savedHere || results::ChainScope::wrote(request);
    // A result another window saved is replaced only when the user agrees, whoever opened this one.
    m_keptOtherResult = false;
    QString replaces;
    if (const std::optional<QString> stored = results::storedLayout(*gcnMain, request);
        !results::storedResultAccess(stored, m_layout.window).write) {
        if (qui::msgBox(results::replaceOtherWindowQuestion(*stored), qui::vbYesNo | qui::vbQuestion | qui::vbDefaultButton2,
                        QStringLiteral("Message")) != qui::vbYes) {
            m_keptOtherResult = true;
            return false;
        }
        replaces = *stored;
        mayExist = true;
    } else if (!mayExist && results::headerExists(*gcnMain, request)) {
        if (qui::msgBox(results::replaceQuestionText(), qui::vbYesNo | qui::vbQuestion | qui::vbDefaultButton2,
                        QStringLiteral("Message")) != qui::vbYes)
            return false;
        mayExist = true;
    }
    const results::ResultInput in = input(user);
    FlagString = results::flagString(in.flags);
    results::ResultSaveInput save;
    save.layout = m_layout.window;
    save.header = {PatHospNum,
                   PatIdNum,
                   request,
                   ExamItemID,
                   txtTransDate->text(),
                   resultDateText(),
                   RequestPatientType,
                   user,
                   DoctorCode,
                   results::headerResultText(m_layout, in)};
    save.valuesProcedure = results::valuesProcedure(m_layout);
    save.valuesArguments = results::valuesArguments(m_layout, in);
    save.valuesFirstArgument = m_layout.valuesFirstArgument;
    save.newResult = !ShowRecord;
    save.status = statusInput(user);
    save.headerMayExist = mayExist;
    save.replacesLayout = replaces;
    const results::ResultSaveOutcome out = results::saveResult(*gcnMain, save);
    if (!out.saved) {
        qui::msgBox(out.refusal, qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
        return false;
    }
    m_savedHere = true;
    hideNotShown();
    qui::msgBox(QStringLiteral("Data Successfully Saved!"), qui::vbOKOnly | m_layout.successIcon, QStringLiteral("Message"));
    IsDirty = false;
    IsSaved = true;
    return true;
}

bool ResultForm::SaveStatusOnly()
{
    const QString user = gobjCurrentUser ? gobjCurrentUser->EmployeeCode() : QString();
    if (!ShowRecord) {
        if (const QString bad = results::checkResultDate(resultDateText()); !bad.isEmpty()) {
            qui::msgBox(bad, qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
            return false;
        }
    }
    const QString refusal = results::saveStatusOnly(*gcnMain, !ShowRecord, txtRequestNum->text().trimmed(), statusInput(user));
    if (!refusal.isEmpty()) {
        qui::msgBox(refusal, qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
        return false;
    }
    IsDirty = false;
    IsSaved = true;
    return true;
}

bool ResultForm::printable()
{
    const std::optional<QString> stored = results::storedLayout(*gcnMain, PatRequestNum);
    if (results::storedResultAccess(stored, m_layout.window).print)
        return true;
    qui::msgBox(results::otherWindowNotPrintedText(*stored), qui::vbOKOnly | qui::vbExclamation, QStringLiteral("Message"));
    return false;
}

void results::openResultReport(const ResultLayout& layout, const QString& requestNum, const QString& printedName)
{
    modMain::OpenReport(modMain::ReportPath(layout.print.report), QStringLiteral("CLINICAL_AREA"),
                        printParameters(layout, requestNum, gstrCompany, gstrAddress, printedName));
    // A form that labels the values as the window that saved them labels them takes the printing
    // window too: a result saved before results named their window prints under its labels.
    if (gobjReport->parameterIndex(QStringLiteral("Window")) >= 0)
        gobjReport->setParameter(QStringLiteral("Window"), layout.window);
}

// The form of the saved result; nothing (told) for a result another window saved.
bool ResultForm::printReport()
{
    if (!printable())
        return false;
    results::openResultReport(m_layout, PatRequestNum, printedName());
    modMain::ShowReport(false, m_layout.print.caption, false);
    return true;
}

// Who the printed form names: the co-signer of the save when co-signing is on, else the user logged
// in now.
QString ResultForm::printedName() const
{
    if (m_layout.saveUser == results::SaveUserRule::CoSigner && gblnAllowValidate)
        return gstrValidatorName;
    return gobjCurrentUser ? gobjCurrentUser->employeename() : QString();
}

bool ResultForm::pulmonologistGiven(const QString& message)
{
    if (message.isEmpty() || !txtPulmonologist->text().trimmed().isEmpty())
        return true;
    qui::msgBox(message, qui::vbOKOnly | qui::vbCritical);
    return false;
}

void ResultForm::cmdSave_Click()
{
    if (!pulmonologistGiven(m_layout.pulmonologistRequiredOnSave))
        return;
    // A save that did not happen (refused, co-signer left, replacing declined) keeps the window and
    // what was typed.
    const bool saved = SaveResult();
    trail(QStringLiteral("Click Save; "));
    if (saved && m_layout.saveCloses)
        close();
}

void ResultForm::cmdPrint_Click()
{
    if (!pulmonologistGiven(m_layout.pulmonologistRequiredOnPrint))
        return;
    // Printed only after a committed save: a save that failed or did not happen prints nothing.
    const bool saved = SaveResult();
    trail(QStringLiteral("Click Save and Print; "));
    if (!saved) {
        // Kept another window's result: this window's form does not print it.
        if (m_keptOtherResult)
            printable();
        return;
    }
    if (printReport() && m_layout.print.closesAfter)
        close();
}

void ResultForm::cmdPrintOnly_Click()
{
    // Another window's result is not printed here, and its request is not marked for it.
    const bool done = printable() && SaveStatusOnly();
    trail(QStringLiteral("Click Save and Print; "));
    if (!done || !IsSaved)
        return;
    if (printReport())
        close();
}

void ResultForm::cmdCancel_Click()
{
    if (!m_layout.cancelTrail.isEmpty())
        trail(m_layout.cancelTrail);
    close();
}

void ResultForm::cmdDoctor_Click()
{
    if (!gobjCodeSearch->SearchListing(txtDoctor, clsCodeSearch::Doctors))
        return;
    DoctorCode = gobjCodeSearch->DoctorRecord().ResultCode;
    txtDoctor->setText(composedName(gobjCodeSearch->DoctorRecord()));
}

void ResultForm::cmdPulmonologist_Click()
{
    if (!gobjCodeSearch->SearchListing(txtPulmonologist, clsCodeSearch::Doctors))
        return;
    PulmonologistCode = gobjCodeSearch->DoctorRecord().ResultCode;
    txtPulmonologist->setText(composedName(gobjCodeSearch->DoctorRecord()));
}

void ResultForm::cmdListInterpretations_Click()
{
    trail(QStringLiteral("Click Interpretation; "));
    frmListInterpretations::Run(txtResult);
}

void ResultForm::closeEvent(QCloseEvent* e)
{
    if (m_layout.exitTextWhenDirty && IsDirty)
        trail(QStringLiteral("Exit Result Entry Form; "));
    if (m_layout.askOnExitWhenDirty && IsDirty) {
        const int answer = qui::msgBox(QStringLiteral("Are you sure you want to exit without saving?"),
                                       qui::vbYesNo | qui::vbQuestion, QStringLiteral("Warning"));
        trail(QStringLiteral("Exit Result Entry Form; "));
        if (answer != qui::vbYes) {
            e->ignore();
            return;
        }
    }
    QWidget::closeEvent(e);
}

bool ResultForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtDoctor && qui::focusMovedIn(txtDoctor, e)) {
        // The whole name selected, so that typing replaces it, with the caret at its start: a name
        // wider than the box shows from its first letter.
        QTimer::singleShot(0, txtDoctor, [box = txtDoctor] {
            const int n = int(box->text().size());
            box->setSelection(n, -n);
        });
    }
    return QWidget::eventFilter(watched, e);
}

frmResult::frmResult(QWidget* parent) : ResultForm(results::travoLayout(), parent) {}
frmResultVer3::frmResultVer3(QWidget* parent) : ResultForm(results::defaultLayout(), parent) {}
frmResultVer2::frmResultVer2(QWidget* parent) : ResultForm(results::nexowLayout(), parent) {}
frmResultVer1::frmResultVer1(QWidget* parent) : ResultForm(results::gavLayout(), parent) {}
frmResult_VOKA::frmResult_VOKA(QWidget* parent) : ResultForm(results::vokaLayout(), parent) {}
frmResult_BEZ::frmResult_BEZ(QWidget* parent) : ResultForm(results::bezLayout(), parent) {}
frmResult_JAT::frmResult_JAT(QWidget* parent) : ResultForm(results::jatLayout(), parent) {}
frmABGResult::frmABGResult(QWidget* parent) : ResultForm(results::arterialLayout(), parent) {}
frmResultPeak::frmResultPeak(QWidget* parent) : ResultForm(results::peakLayout(), parent) {}
