// Every window of the ward at the default font: no caption is cut (labels, option and check boxes,
// buttons, frame titles) and no label's text runs into another control of its frame.
#include "core/modGlobals.h"
#include "platform/ui/Windows.h"
#include "support/TestDb.h"
#include "ward/frmCancel.h"
#include "ward/frmClearPatient.h"
#include "ward/frmCommunication.h"
#include "ward/frmDischargeNotice.h"
#include "ward/frmListPharmacy.h"
#include "ward/frmNebulization.h"
#include "ward/frmPrecautions.h"
#include "ward/frmRequestSlip.h"
#include "ward/frmRequestStatus.h"
#include "ward/frmSendPharmacy.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Removes every '&' so mnemonic markers are not measured; "&Save" is measured as "Save".
QString visibleText(QString text) { return text.remove(QLatin1Char('&')); }

// What of the window's captions does not fit: "caption (needs n px, has m)".
QStringList cutCaptions(QWidget* window)
{
    // Each entry describes one caption that does not fit; an empty list means the window passes.
    QStringList cut;
    // Records a caption only when it needs strictly more pixels than it has, so an exact fit
    // passes.
    const auto note = [&cut](const QString& text, int needs, int has) {
        if (needs > has)
            cut << QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needs).arg(has);
    };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // Word-wrapped and rich-text labels are skipped because a single-line plain-text advance
        // does not describe their drawn width.
        if (l->text().trimmed().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText)
            continue;
        const QFontMetrics fm = l->fontMetrics();
        // The room is the contents width less the margin on both sides; a 100 px contents rect
        // with margin 3 gives 94 px.
        note(l->text(), fm.horizontalAdvance(l->text().trimmed()), l->contentsRect().width() - 2 * l->margin());
        // The " (height)" suffix tells a too-short label apart from a too-narrow one in the
        // failure message.
        note(l->text() + QStringLiteral(" (height)"), fm.height(), l->contentsRect().height());
        // The text's own extent (left-aligned) must not run into another control of the frame.
        if (l->alignment() & Qt::AlignLeft) {
            // The label's geometry is in its parent's coordinates, so this rectangle covers the
            // drawn text itself rather than the whole label.
            const QRect text(l->geometry().topLeft(), QSize(fm.horizontalAdvance(l->text().trimmed()), l->height()));
            // Only direct children share the parent's coordinate system; child windows are
            // excluded because their geometry is not in that system.
            for (QWidget* sibling : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (sibling != l && !sibling->isWindow() && text.intersects(sibling->geometry()))
                    cut << QStringLiteral("\"%1\" runs into %2").arg(l->text(), sibling->objectName());
        }
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().trimmed().isEmpty())
            continue;
        int needs = b->fontMetrics().horizontalAdvance(visibleText(b->text()).trimmed());
        // Push buttons are measured by hand: text plus icon plus 4 px spacing, against the width
        // less 6 px. A 60 px caption with a 16 px icon needs 80 and fails on an 84 px button,
        // which gives 78.
        if (qobject_cast<QPushButton*>(b)) {
            if (!b->icon().isNull())
                needs += b->iconSize().width() + 4;
            note(b->text(), needs, b->width() - 6);
        } else {
            // For check and option boxes the size hint already includes the indicator and its
            // spacing.
            note(b->text(), b->sizeHint().width(), b->width());
        }
    }
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (!g->title().isEmpty())
            note(g->title(), g->fontMetrics().horizontalAdvance(visibleText(g->title())) + 16, g->width());
    return cut;
}

} // namespace

class TstLayout : public QObject {
    Q_OBJECT
private slots:
    // The database and globals are set up once, before any row creates a window.
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>(true);
        modGlobals::gstrEmployeeCode = "1002";
        modGlobals::gstrRevenueID = "PA";
    }
    void cleanupTestCase()
    {
        // Windows are reset before the globals are released and the database is dropped.
        qui::resetWindows();
        modGlobals::ReleaseAll();
        m_t.reset();
    }
    void noCaptionIsCut_data();
    void noCaptionIsCut();

private:
    std::unique_ptr<TestDb> m_t;
};

void TstLayout::noCaptionIsCut_data()
{
    QTest::addColumn<QString>("window");
    // Each name is both a row tag and a key into the factory map in noCaptionIsCut, so it must
    // match exactly or make.at throws.
    for (const char* w : {"frmCancel", "frmClearPatient", "frmCommunication", "frmDischargeNotice", "frmListPharmacy",
                          "frmNebulization", "frmPrecautions", "frmPHEntry", "frmCSEntry", "frmPHStatus", "frmCSRStatus",
                          "frmSendPharmacy"})
        QTest::newRow(w) << QString::fromLatin1(w);
}

void TstLayout::noCaptionIsCut()
{
    QFETCH(QString, window);
    // The factories create only the window that the current row asks for.
    const std::map<QString, std::function<QWidget*()>> make{
        {"frmCancel", [] { return qui::instance<frmCancel>(); }},
        {"frmClearPatient", [] { return qui::instance<frmClearPatient>(); }},
        {"frmCommunication", [] { return qui::instance<frmCommunication>(); }},
        {"frmDischargeNotice", [] { return qui::instance<frmDischargeNotice>(); }},
        {"frmListPharmacy", [] { return qui::instance<frmListPharmacy>(); }},
        {"frmNebulization", [] { return qui::instance<frmNebulization>(); }},
        {"frmPrecautions", [] { return qui::instance<frmPrecautions>(); }},
        {"frmPHEntry", [] { return qui::instance<frmPHEntry>(); }},
        {"frmCSEntry", [] { return qui::instance<frmCSEntry>(); }},
        {"frmPHStatus", [] { return qui::instance<frmPHStatus>(); }},
        {"frmCSRStatus", [] { return qui::instance<frmCSRStatus>(); }},
        {"frmSendPharmacy", [] { return qui::instance<frmSendPharmacy>(); }},
    };
    QWidget* w = make.at(window)();
    // Showing the window and processing events lets its layouts run, so geometry is final before
    // it is measured.
    w->show();
    QCoreApplication::processEvents();
    const QStringList cut = cutCaptions(w);
    // On failure, all cut captions are reported at once, joined by "; ".
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    // Hiding the window keeps the next row from starting with this one still shown.
    w->hide();
}

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
