// Every window of the core, the patient look-ups, request entry and the shared components, shown at
// the default font: no caption is cut by its control or its frame, and no caption lies over another
// control.
#include "core/MainWindowFixture.h"
#include "core/OutlookBar.h"
#include "core/frmDailyReport.h"
#include "core/frmDateEntry.h"
#include "core/frmDeletePassword.h"
#include "core/frmExport.h"
#include "core/frmPassCode.h"
#include "core/frmPassEntry.h"
#include "core/frmProgSettings.h"
#include "core/frmPulmoUserLogs.h"
#include "core/frmSearch.h"
#include "core/frmStandBy.h"
#include "core/frmStatForm.h"
#include "core/frmTransaction_UserValidation.h"
#include "core/frmUserLogs.h"
#include "core/frmUserRights.h"
#include "patients/frmAddWalkIn.h"
#include "patients/frmDisplayOutPatient.h"
#include "patients/frmListCashComm.h"
#include "patients/frmListCashInPatient.h"
#include "patients/frmListPatient.h"
#include "patients/frmPatientList.h"
#include "patients/frmPatients.h"
#include "patients/frmRegisteredOPD.h"
#include "patients/frmSearchPatient.h"
#include "patients/frmWalkInUpdate.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DeptSearch.h"
#include "platform/components/DrugList.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/ListGrid.h"
#include "requests/frmChargeSlipSearch.h"
#include "requests/frmChargeslipsetting.h"
#include "requests/frmRePrinting.h"
#include "requests/frmRequestEntry.h"
#include "requests/frmTransaction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <functional>
#include <optional>

using Show = std::function<QWidget*()>;
// Registers the factory type with Qt's meta-type system, so QTest::addColumn<Show> and QFETCH can
// carry one window factory per data row.
Q_DECLARE_METATYPE(Show)

namespace {

// Names a widget in a fault message by its objectName, falling back to its class name when the
// object is unnamed, so every message points at something.
QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Inside a control that draws its own parts (a grid, a combo box, a date box, a tab bar).
bool insideCompound(const QWidget* w, const QWidget* top)
{
    // Walks up from the parent and stops at `top`, so only ancestors inside the window being
    // checked count. Children of item views, combo boxes, spin boxes (date boxes among them) and
    // tab bars are placed by those controls themselves, so their positions are not judged.
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

// Drops each mnemonic ampersand before measuring: an "&" not followed by another "&" goes. For
// example, "&Save" measures as "Save", and "a&&b" keeps one ampersand, giving "a&b".
QString plain(QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

// A picture or a bare panel: what a caption may lie over (a label without text, a plain widget or frame).
bool isBackdrop(const QWidget* w)
{
    // A label is a backdrop only while it shows no text. Any other widget is one only when its
    // most-derived class is exactly QWidget or QFrame, because className names the most-derived
    // class; subclasses of QFrame do not count.
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().trimmed().isEmpty();
    const QByteArray cls = w->metaObject()->className();
    return cls == "QWidget" || cls == "QFrame";
}

// A caption control and where its text lies in its parent; `needs` is the room the text needs.
struct Caption {
    QString text;
    QRect textRect; // in the parent's coordinates
    // A height of 0 means the height is not checked.
    QSize needs;
    // The room the control gives its text; a fault is reported when `needs` exceeds it in either
    // dimension.
    QSize has;
};

// Only labels, push buttons, other text buttons and titled group boxes give a caption. Blank text,
// tool buttons and every other class give nullopt, so layoutFaults neither measures them nor
// compares siblings by their text.
std::optional<Caption> captionOf(const QWidget* w)
{
    Caption c;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().trimmed().isEmpty())
            return std::nullopt;
        c.text = l->text();
        const QFontMetrics fm(l->font());
        // The text area is the contents rect shrunk by the margin on all four sides. For example,
        // a 100x20 contents rect with margin 2 gives a 96x16 box.
        const QRect box = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap()) {
            // Wrapped text: the width is the size hint capped at the box, and the height is what
            // the label asks for at its current width. Text that wraps onto more lines than fit
            // therefore shows as a height fault.
            c.needs = {std::min(l->sizeHint().width(), box.width()), l->heightForWidth(l->width())};
        } else if (Qt::mightBeRichText(l->text())) {
            // Rich text cannot be measured with plain font metrics, so the label's own size hint
            // stands.
            c.needs = l->sizeHint();
        } else { // the blanks a caption ends with show nothing
            QString shown = plain(l->text());
            while (shown.endsWith(u' '))
                shown.chop(1);
            // The height is the tight bounding rect of the ink. A label shorter than a full font
            // line still passes when the glyphs themselves fit.
            c.needs = {fm.horizontalAdvance(shown), fm.tightBoundingRect(shown).height()};
        }
        c.has = box.size();
        // The drawn area is the needed size clipped to the box, with its height at least one font
        // line. It is placed by the label's alignment, mirrored for right-to-left, then moved into
        // the parent's coordinates. Overlaps and reach are judged against this area, not the whole
        // label.
        const QSize drawn(std::min(c.needs.width(), box.width()),
                          std::min(std::max(c.needs.height(), fm.height()), box.height()));
        c.textRect =
            QStyle::alignedRect(l->layoutDirection(), QStyle::visualAlignment(l->layoutDirection(), l->alignment()), drawn, box)
                .translated(l->pos());
        return c;
    }
    // This test comes before the push-button and generic-button branches, since a tool button is
    // also a QAbstractButton and would otherwise be measured there.
    if (qobject_cast<const QToolButton*>(w))
        return std::nullopt;
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().trimmed().isEmpty())
            return std::nullopt;
        const QFontMetrics fm(b->font());
        // An icon adds its width plus 4 px, and 6 px is added around the text. For example, 60 px
        // of text with a 16 px icon needs 60+20+6 = 86 px. The height is never checked, and the
        // whole button stands as its text area.
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        c.text = b->text();
        c.needs = {fm.horizontalAdvance(plain(b->text())) + icon + 6, 0};
        c.has = b->size();
        c.textRect = b->geometry();
        return c;
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) { // check boxes and option buttons
        if (b->text().trimmed().isEmpty())
            return std::nullopt;
        c.text = b->text();
        // The size hint width includes the check or option indicator as well as the text.
        c.needs = {b->sizeHint().width(), 0};
        c.has = b->size();
        c.textRect = b->geometry();
        return c;
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().trimmed().isEmpty())
            return std::nullopt;
        const QFontMetrics fm(g->font());
        c.text = g->title();
        // The title needs its advance plus 12 px. Its text area is one font line high at the top
        // of the box and no wider than the box.
        c.needs = {fm.horizontalAdvance(plain(g->title())) + 12, 0};
        c.has = g->size();
        c.textRect = QRect(g->pos(), QSize(std::min(c.needs.width(), g->width()), fm.height()));
        return c;
    }
    return std::nullopt;
}

// The cut and overlapping captions of a shown window; captions named in `hidden` lie out of sight by
// design and are passed over.
QStringList layoutFaults(QWidget* top, const QStringList& hidden = {})
{
    QStringList faults;
    // findChildren is recursive, so nested panels are checked too, each caption against its own
    // direct parent.
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // isVisibleTo(top) passes over controls on pages or tabs not shown. Names in `hidden` are
        // matched by objectName.
        if (!w->isVisibleTo(top) || insideCompound(w, top) || hidden.contains(w->objectName()))
            continue;
        const std::optional<Caption> c = captionOf(w);
        if (!c)
            continue;
        const QString what = QStringLiteral("%1 \"%2\"").arg(nameOf(w), c->text);
        // For example, a label needing 85x13 in a 70x17 box is reported as "needs 85x13, has
        // 70x17".
        if (c->needs.width() > c->has.width() || c->needs.height() > c->has.height())
            faults << QStringLiteral("%1 needs %2x%3, has %4x%5")
                          .arg(what)
                          .arg(c->needs.width())
                          .arg(c->needs.height())
                          .arg(c->has.width())
                          .arg(c->has.height());
        QWidget* parent = w->parentWidget();
        // Containment and overlap need a parent inside the window to compare against; without one,
        // only the size check applies.
        if (!parent || parent == top->parentWidget())
            continue;
        // The whole text area must lie within the parent's rect, so text running past the right
        // edge of its frame is a fault even when the label itself is wide enough.
        if (!parent->rect().contains(c->textRect))
            faults << QStringLiteral("%1 reaches past %2").arg(what, nameOf(parent));
        for (QObject* o : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(o);
            // Skips the widget itself, hidden siblings, separate windows and backdrops, which
            // captions may lie on.
            if (!sibling || sibling == w || !sibling->isVisibleTo(top) || sibling->isWindow() || isBackdrop(sibling))
                continue;
            const std::optional<Caption> other = captionOf(sibling);
            if (other && other->text == c->text)
                continue; // a shadow: the same caption twice, a little apart
            // A captioned sibling is compared by its text area, any other by its whole geometry.
            // Two overlapping captions are each reported once from each side.
            const QRect theirs = other ? other->textRect : sibling->geometry();
            if (theirs.intersects(c->textRect))
                faults << QStringLiteral("%1 overlaps %2").arg(what, nameOf(sibling));
        }
    }
    return faults;
}

} // namespace

// The fixture is set up once for all rows and torn down at the end, and the windows are closed
// after every row, so each row starts with fresh windows.
class TstWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { f.setUp(); }
    void cleanupTestCase() { f.tearDown(); }
    void cleanup() { f.closeWindows(); }

    void captionsWhole_data();
    void captionsWhole();
    void rightsEditorShowsTheUsersItFinds();

private:
    MainWindowFixture f;
};

// Each window as it first shows, and the states that show more controls.
void TstWindowLayout::captionsWhole_data()
{
    // Each row holds a factory that runs inside captionsWhole, after initTestCase has set the
    // fixture up. `plainly` wraps a creator so that its window is shown before it is returned.
    QTest::addColumn<Show>("show");
    auto plainly = [](auto make) {
        return Show([make] {
            QWidget* w = make();
            w->show();
            return w;
        });
    };
    // The main window is checked once per outlook group, each time with that group's menu opened.
    for (int group : {outlook::DataEntry, outlook::Results, outlook::FileMaintenance, outlook::Reports, outlook::QuitApplication})
        QTest::addRow("frmMainMenu, group %d", group) << Show([this, group] {
            // Rights 1 to 16 are all granted so the menu shows its entries before it is measured.
            f.setRights({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}, true);
            frmMainMenu* w = f.openMainWindow();
            // The window state is cleared first, so the fixed size below applies however the
            // fixture opened the window.
            w->setWindowState(Qt::WindowNoState);
            w->resize(1024, 768); // maximised on the smallest workstation screen
            w->cmdMainMenu_Click(group);
            return static_cast<QWidget*>(w);
        });
    QTest::newRow("frmDailyReport") << plainly([] { return qui::instance<frmDailyReport>(); });
    QTest::newRow("frmDailyReport, per exam") << Show([] {
        auto* w = qui::instance<frmDailyReport>();
        w->show();
        // The handler is called by hand after setChecked, so the controls it shows for this option
        // are present when measured.
        w->chkOption->setChecked(true);
        w->chkOption_Click();
        return static_cast<QWidget*>(w);
    });
    QTest::newRow("frmDateEntry") << plainly([] { return qui::instance<frmDateEntry>(); });
    QTest::newRow("frmDeletePassword") << plainly([] { return qui::instance<frmDeletePassword>(); });
    QTest::newRow("frmExport") << plainly([] { return qui::instance<frmExport>(); });
    QTest::newRow("frmPassCode") << plainly([] { return qui::instance<frmPassCode>(); });
    QTest::newRow("frmPassEntry") << plainly([] { return qui::instance<frmPassEntry>(); });
    QTest::newRow("frmProgSettings") << plainly([] { return qui::instance<frmProgSettings>(); });
    QTest::newRow("frmPulmoUserLogs") << plainly([] { return qui::instance<frmPulmoUserLogs>(); });
    QTest::newRow("frmSearch") << plainly([] {
        auto* w = qui::instance<frmSearch>();
        // The caption and query are set before `plainly` shows the window, so it opens as it would
        // for a revenue code search.
        w->SearchCaption = QStringLiteral("Revenue Codes");
        w->Query = QStringLiteral("spPulmo_SearchRevenue '0','##'");
        return w;
    });
    QTest::newRow("frmStandBy") << plainly([] { return qui::instance<frmStandBy>(); });
    QTest::newRow("frmStatForm") << plainly([] { return qui::instance<frmStatForm>(); });
    QTest::newRow("frmTransaction_UserValidation") << plainly([] { return qui::instance<frmTransaction_UserValidation>(); });
    QTest::newRow("frmUserLogs") << plainly([] { return qui::instance<frmUserLogs>(); });
    QTest::newRow("frmUserRights") << plainly([] { return qui::instance<frmUserRights>(); });
    QTest::newRow("frmUserRights, users listed") << Show([] {
        auto* w = qui::instance<frmUserRights>();
        w->show();
        // The search runs after the window is shown, filling the user grid before the layout is
        // measured.
        w->cmdSearch_Click();
        return static_cast<QWidget*>(w);
    });
    QTest::newRow("frmLogin") << Show([] {
        // The user is static, so the object passed to the login window outlives the row that made
        // it.
        static clsCurrentUser user;
        auto* w = new frmLogin(&user);
        qui::detail::trackFreshWindow(w);
        w->show();
        return static_cast<QWidget*>(w);
    });
    QTest::newRow("frmAddWalkIn") << plainly([] { return qui::instance<frmAddWalkIn>(); });
    QTest::newRow("frmDisplayOutPatient") << plainly([] { return qui::instance<frmDisplayOutPatient>(); });
    QTest::newRow("frmListCashComm") << plainly([] { return qui::instance<frmListCashComm>(); });
    QTest::newRow("frmListCashInPatient") << plainly([] { return qui::instance<frmListCashInPatient>(); });
    QTest::newRow("frmListPatient") << plainly([] { return qui::instance<frmListPatient>(); });
    QTest::newRow("frmPatientList") << plainly([] { return qui::instance<frmPatientList>(); });
    QTest::newRow("frmPatients") << plainly([] { return qui::instance<frmPatients>(); });
    QTest::newRow("frmRegisteredOPD") << plainly([] { return qui::instance<frmRegisteredOPD>(); });
    QTest::newRow("frmSearchPatient") << plainly([] { return qui::instance<frmSearchPatient>(); });
    QTest::newRow("frmWalkInUpdate") << plainly([] { return qui::instance<frmWalkInUpdate>(); });
    QTest::newRow("frmCodeSearch") << plainly([] { return qui::instance<frmCodeSearch>(); });
    QTest::newRow("frmDeptSearch") << plainly([] { return qui::instance<frmDeptSearch>(); });
    QTest::newRow("frmDrugList") << plainly([] { return qui::instance<frmDrugList>(); });
    QTest::newRow("frmChargeSlipSearch") << plainly([] { return qui::instance<frmChargeSlipSearch>(); });
    QTest::newRow("frmChargeslipsetting") << plainly([] { return qui::instance<frmChargeslipsetting>(); });
    QTest::newRow("frmRePrinting") << plainly([] { return qui::instance<frmRePrinting>(); });
    QTest::newRow("frmRequest") << plainly([] { return qui::instance<frmRequest>(); });
    QTest::newRow("frmOutRequest") << plainly([] { return qui::instance<frmOutRequest>(); });
    QTest::newRow("frmTransaction") << plainly([] { return qui::instance<frmTransaction>(); });
}

void TstWindowLayout::captionsWhole()
{
    QFETCH(Show, show);
    QWidget* w = nullptr;
    try {
        // A std::exception from building the window becomes a failure of this row carrying its
        // message, rather than ending the run.
        w = show();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY(w);
    // Waits until the window is exposed, so the layouts have set the final geometry before
    // anything is measured.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The three procedure labels of the patient list lie under its link panel and past its edge.
    const QStringList faults = layoutFaults(w, {"lblProcedures_0", "lblProcedures_1", "lblProcedures_2"});
    // All faults of the window are listed, one per line, in the failure message.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

// The user grid appears below the search box with room for the department's users, not squeezed
// between the search and the rights list.
void TstWindowLayout::rightsEditorShowsTheUsersItFinds()
{
    auto* w = qui::instance<frmUserRights>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->cmdSearch_Click();
    // Lets pending events run so the grid has its rows and layout before the rows are measured.
    QCoreApplication::processEvents();
    const int users = w->grdUsers->rowCountData();
    QVERIFY(users >= 6);
    // Each row's cell in column 1 must lie wholly within the viewport. A row squeezed below the
    // visible area fails and names its index.
    for (int row = 0; row < users; ++row)
        QVERIFY2(w->grdUsers->viewport()->rect().contains(w->grdUsers->visualRect(w->grdUsers->model()->index(row, 1))),
                 qPrintable(QString("row %1 of %2 is cut").arg(row).arg(users)));
}

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TstWindowLayout)
#include "tst_windowlayout.moc"
