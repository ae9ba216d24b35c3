// The picture tool: draws the program's pictures and character files and writes them into the
// resources folder of the source tree, where the program's resources (core/pictures.qrc) and the
// files beside the program (resources/beside) take them from.
//
//   quellora_pictures [--check] [<resources folder>]
//
// Without --check, every file whose drawing changed is written; a file that shows the same
// pictures is left alone (even when this build's encoder would give other bytes), so a run over an
// up-to-date tree changes nothing. With --check nothing is written; the tool
// lists the files that differ from their drawing and exits with 1 when there is any.
// The folder defaults to the resources folder of the source tree the tool was built from.
#include "CharacterArt.h"
#include "OutlookBarArt.h"
#include "platform/agent/CharacterFile.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <functional>

namespace {

struct Output {
    QString path; // inside the resources folder
    std::function<QByteArray()> bytes; // the file's contents
    enum Kind { Picture, Character } kind = Picture;
};

QByteArray encoded(const QImage& img, const char* format, int quality = -1)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    if (!img.save(&b, format, quality))
        qFatal("cannot encode a %s picture", format);
    return out;
}

QByteArray png(const QPixmap& pm) { return encoded(pm.toImage(), "PNG"); }

QList<Output> outputs()
{
    QList<Output> out;
    for (int n : outlookart::iconNumbers())
        out.append({QStringLiteral("icons/%1.png").arg(n), [n] { return png(outlookart::icon(n)); }});
    out.append({"icons/program.png", [] { return png(outlookart::programIcon()); }});
    out.append({"cursors/101.png", [] { return png(outlookart::handCursor()); }});
    // The splash window's size: 6855 x 3105 twips.
    out.append({"pictures/splash.png", [] { return png(outlookart::splashPicture(qui::twSize(6855, 3105))); }});
    out.append({"pictures/communication.png", [] { return png(outlookart::communicationPicture()); }});
    out.append({"pictures/pending.png", [] { return png(outlookart::pendingPicture()); }});
    // The logo takes the size of the main window's picLogo (9615 x 7395 twips).
    out.append({"beside/VisualQEL.JPG", [] { return encoded(outlookart::logoPicture(qui::twSize(9615, 7395)), "JPG", 90); }});
    out.append({"beside/QEL_GOLNEX.jpg", [] { return encoded(outlookart::backgroundPicture(QSize(1920, 1080)), "JPG", 88); }});
    // The peak flow result window's size: 8505 x 7320 twips.
    out.append(
        {"pictures/resultpeak.png", [] { return encoded(outlookart::peakFlowBackground(qui::twSize(8505, 7320)), "PNG"); }});
    out.append({"beside/merlin.acs", [] { return qagent::art::drawWizard().serialize(); }, Output::Character});
    out.append({"beside/Vedid.acs", [] { return qagent::art::drawNurseRobot().serialize(); }, Output::Character});
    return out;
}

// Whether two files show the same thing, though their bytes may differ (another encoder's build).
bool samePictures(const QByteArray& a, const QByteArray& b, Output::Kind kind)
{
    if (kind == Output::Picture) {
        const QImage x = QImage::fromData(a), y = QImage::fromData(b);
        return !x.isNull() && !y.isNull() && x.convertToFormat(QImage::Format_ARGB32) == y.convertToFormat(QImage::Format_ARGB32);
    }
    try {
        const qagent::CharacterData x = qagent::CharacterData::parse(a, "drawn");
        const qagent::CharacterData y = qagent::CharacterData::parse(b, "file");
        if (x.name != y.name || x.size != y.size || x.frameIds != y.frameIds || x.frames != y.frames ||
            x.animations.size() != y.animations.size())
            return false;
        for (qsizetype i = 0; i < x.animations.size(); ++i) {
            const qagent::Animation &p = x.animations[i], &q = y.animations[i];
            if (p.name != q.name || p.frames.size() != q.frames.size())
                return false;
            for (qsizetype k = 0; k < p.frames.size(); ++k)
                if (p.frames[k].frame != q.frames[k].frame || p.frames[k].durationMs != q.frames[k].durationMs)
                    return false;
        }
        return true;
    } catch (const qagent::AgentError&) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The drawings need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr), out(stdout);

    QStringList args = QCoreApplication::arguments().mid(1);
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    if (args.size() > 1 || (!args.isEmpty() && args[0].startsWith('-'))) {
        err << "usage: quellora_pictures [--check] [<resources folder>]\n";
        return 2;
    }
    const QDir root(args.isEmpty() ? QStringLiteral(QUELLORA_RESOURCES_DIR) : args[0]);
    if (!root.exists()) {
        err << "no such folder: " << root.path() << "\n";
        return 2;
    }

    int differing = 0;
    for (const Output& o : outputs()) {
        const QString path = root.filePath(o.path);
        const QByteArray drawn = o.bytes();
        QFile f(path);
        const QByteArray old = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        if (old == drawn) {
            out << "unchanged  " << o.path << "\n";
            continue;
        }
        // Another build of the encoder may give other bytes for the same pictures: such a file
        // stays as it is.
        if (!old.isEmpty() && samePictures(old, drawn, o.kind)) {
            out << "unchanged  " << o.path << " (other bytes, the same pictures)\n";
            continue;
        }
        if (check) {
            out << (old.isEmpty() ? "missing    " : "differs    ") << o.path << "\n";
            ++differing;
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile s(path);
        if (!s.open(QIODevice::WriteOnly) || s.write(drawn) != drawn.size() || !s.commit()) {
            err << "cannot write " << path << ": " << s.errorString() << "\n";
            return 1;
        }
        out << "written    " << o.path << "\n";
    }
    out.flush();
    return differing ? 1 : 0;
}
