#include "core/OutlookBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

// The pictures' resources are compiled into this static library; registering them here makes the
// linker keep them in every program that asks for a picture.
static void registerPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    Q_UNUSED(done);
}

namespace outlook {

namespace {

// Icons and the notice pictures are drawn at twice the density of the screen they were made for.
constexpr qreal kIconScale = 2;

// A picture of the resources; QPixmap keeps what it read in its cache, so asking again is cheap.
QPixmap picture(const QString& path, qreal scale = 1)
{
    registerPictures();
    QPixmap pm(path);
    if (!pm.isNull() && scale != 1)
        pm.setDevicePixelRatio(scale);
    return pm;
}

} // namespace

const QStringList& groupCaptions()
{
    static const QStringList c{"&Data Entry", "&Results", "&File Maintenance", "R&eports", "&Quit Application"};
    return c;
}

int iconBase(int group)
{
    static const int base[kGroupCount] = {1, 10, 20, 30, 40};
    return group >= 0 && group < kGroupCount ? base[group] : 1;
}

const QList<Entry>& entries(int group)
{
    // The caption doubles as the tool tip unless another is given. Rights: "Audit Report" tests
    // right 14 except for GOLNEX and GOLVEX; "User Rights" is gated by the login component's
    // CheckUserSettings; "Quit Application" tests nothing.
    static const QList<Entry> groups[kGroupCount] = {
        {
            {"Assessment", "Assessment Entry", 1, "1"},
            {"Charge Entry", "Out-Patient Request Entry (CHARGE)", 2, "2"},
            {"In-Patient Request Entry", "In-Patient Request Entry", 3, "3"},
            {"Discharge Notice", "Discharge Notice", 4, "4"},
            {"Pharmacy Request Entry", "Pharmacy Request Entry", 5, "5"},
            {"CSR Request Entry", "CSR Request Entry", 6, "5"},
        },
        {
            {"Result Entry", "Result Entry", 10, "6"},
            {"Result Inquiry", "Result Inquiry", 11, "7"},
        },
        {
            {"Request Cancellation", "Request Cancellation", 20, "8"},
            {"Re-Print Chargeslip", "Re-Print Chargeslip", 21, "9"},
            {"Patient's Ledger", "Patient's LEdger", 22, "10"},
            {"Census by Station", "Census by Station", 23, "11"},
            {"All Patient Census", "All Patient Census", 24, "12"},
        },
        {
            {"Audit Report", "Audit Report", 30, "14"},
            {"Statistical Report", "Statistical Report", 31, "15"},
            {"Monthly Report", "Monthly Report", 32, "16"},
            {"Daily Income Report", "Daily Income Report", 33, "17"},
            {"Assessment Status", "Assessment Status", 34, "18"},
            {"Pharmacy Request Status", "Pharmacy Request Status", 35, "19"},
            {"CSR Request Status", "CSR Request Status", 36, "19"},
        },
        {
            {"Quit Application", "Exit Application", 40, ""},
            {"User Rights", "User Rights", 41, ""},
        },
    };
    static const QList<Entry> none;
    return group >= 0 && group < kGroupCount ? groups[group] : none;
}

QStringList captions(int group)
{
    QStringList out;
    for (const Entry& e : entries(group))
        out << e.caption;
    return out;
}

QStringList tips(int group)
{
    QStringList out;
    for (const Entry& e : entries(group))
        out << e.tip;
    return out;
}

QList<int> groupTops(int open, int groupCount, int barHeight, int groupButtonHeight)
{
    const int h = groupButtonHeight;
    const int n = groupCount - 1; // the last visible group button
    QList<int> tops(groupCount, 0);
    for (int i = 0; i <= qMin(open, n); ++i)
        tops[i] = i * h;
    int top = barHeight - kBottomMargin - h;
    for (int i = n; i > open; --i, top -= h)
        tops[i] = top;
    return tops;
}

QList<int> iconTops(int openGroupTop, int count)
{
    QList<int> tops;
    for (int i = 0, t = openGroupTop + kFirstIconGap; i < count; ++i, t += kIconPitch)
        tops << t;
    return tops;
}

QList<int> labelTops(int openGroupTop, int count)
{
    QList<int> tops = iconTops(openGroupTop, count);
    for (int& t : tops)
        t += kIconHeight;
    return tops;
}

QPixmap icon(int number)
{
    // Only the numbers the program has: ":/icons/program.png" is no number.
    return number > 0 ? picture(QStringLiteral(":/icons/%1.png").arg(number), kIconScale) : QPixmap();
}

bool hasIcon(int number)
{
    registerPictures();
    return number > 0 && QFileInfo::exists(QStringLiteral(":/icons/%1.png").arg(number));
}

QPixmap programIcon() { return picture(QStringLiteral(":/icons/program.png"), kIconScale); }

QCursor cursor(int number)
{
    const QPixmap pm = number == 101 ? picture(QStringLiteral(":/cursors/101.png")) : QPixmap();
    return pm.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pm, 12, 1);
}

QPixmap splashPicture() { return picture(QStringLiteral(":/pictures/splash.png")); }

QPixmap communicationPicture() { return picture(QStringLiteral(":/pictures/communication.png"), kIconScale); }

QPixmap pendingPicture() { return picture(QStringLiteral(":/pictures/pending.png"), kIconScale); }

QString besideProgram(const QString& fileName)
{
    const QString here = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    if (QFileInfo::exists(here))
        return here;
    const QString src = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    if (!src.isEmpty()) {
        const QString tree = QDir(src).filePath("resources/beside/" + fileName);
        if (QFileInfo::exists(tree))
            return tree;
    }
    return here;
}

} // namespace outlook
