/*
 * Reads, checks and writes character files. load() guards the file on disk and hands its bytes to
 * parse(). parse() walks the text line by line, validates each directive and builds a
 * CharacterData whose animations refer to frames by index. serialize() produces text in the same
 * format from a CharacterData, and save() writes that text to disk in one step. Every fault
 * becomes an AgentError whose message names the source and, when a single line is at fault, its
 * number.
 */
#include "platform/agent/CharacterFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace qagent {

namespace {

const QByteArray kHeader = "QUELLORA-CHARACTER";

// Accepts 1 to 64 ASCII letters, digits or underscores. It guards frame ids and animation names,
// so both survive the Latin-1 conversions in parse() and serialize() unchanged.
bool isIdentifier(const QByteArray& s)
{
    if (s.isEmpty() || s.size() > 64)
        return false;
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Strict decimal integer in [lo, hi]; nothing else on the token.
bool readInt(const QByteArray& token, int lo, int hi, int& out)
{
    bool ok = false;
    const int v = token.toInt(&ok, 10);
    // Both bounds are inclusive: with 16 and 512, "16" and "512" succeed, while "15" and "513"
    // fail and leave out untouched.
    if (!ok || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// Splits on single spaces and drops the empty pieces, so a run of spaces separates tokens like one
// space: "size  32 32" gives three tokens. Tabs are not separators.
QList<QByteArray> tokens(const QByteArray& line)
{
    QList<QByteArray> out;
    for (const QByteArray& t : line.split(' '))
        if (!t.isEmpty())
            out << t;
    return out;
}

} // namespace

// Searches in declaration order, ignoring case. The result points into animations, so changing
// that list can leave it dangling.
const Animation* CharacterData::animation(const QString& name) const
{
    for (const Animation& a : animations)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

QStringList CharacterData::animationNames() const
{
    QStringList out;
    for (const Animation& a : animations)
        out << a.name;
    return out;
}

CharacterData CharacterData::load(const QString& filePath)
{
    QFile f(filePath);
    // Existence and size are checked before opening, so a missing or oversized file is refused
    // without being read.
    if (!QFileInfo(filePath).isFile())
        throw AgentError(QStringLiteral("Character file \"%1\" was not found.").arg(filePath));
    if (f.size() > kMaxFileBytes)
        throw AgentError(QStringLiteral("Character file \"%1\" is too large (%2 bytes; at most %3).")
                             .arg(filePath)
                             .arg(f.size())
                             .arg(kMaxFileBytes));
    if (!f.open(QIODevice::ReadOnly))
        throw AgentError(QStringLiteral("Character file \"%1\" could not be opened: %2.").arg(filePath, f.errorString()));
    // Reads at most one byte past the limit, so a file that grew after the size check reaches
    // parse() oversized and is refused there instead of being read whole.
    const QByteArray contents = f.read(kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        throw AgentError(QStringLiteral("Character file \"%1\" could not be read: %2.").arg(filePath, f.errorString()));
    return parse(contents, filePath);
}

CharacterData CharacterData::parse(const QByteArray& contents, const QString& origin)
{
    // Builds the error but does not throw it. A line of 0 means the fault concerns the whole file,
    // and the message then carries no line number.
    auto fail = [&](int line, const QString& why) -> AgentError {
        if (line > 0)
            return AgentError(QStringLiteral("Character file \"%1\", line %2: %3").arg(origin).arg(line).arg(why));
        return AgentError(QStringLiteral("Character file \"%1\": %2").arg(origin, why));
    };
    if (contents.size() > kMaxFileBytes)
        throw fail(0, QStringLiteral("the file is too large."));

    CharacterData d;
    bool haveName = false;
    QHash<QByteArray, int> frameIndex;
    // Counts every physical line, blank and comment lines included, so the numbers in messages
    // match the file's own lines.
    int lineNo = 0;
    bool headerSeen = false;

    // A final LF leaves an empty last element, which the blank-line check below skips.
    const QList<QByteArray> lines = contents.split('\n');
    for (QByteArray line : lines) {
        ++lineNo;
        if (line.endsWith('\r'))
            line.chop(1);
        // Only the first line may carry these three leading bytes; they are removed before the
        // header is compared.
        if (lineNo == 1 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        // The header check runs before blank and comment lines are skipped, so nothing, not even a
        // comment or a blank line, may come before the header.
        if (!headerSeen) {
            const QList<QByteArray> t = tokens(line);
            if (t.size() != 2 || t[0] != kHeader)
                throw fail(lineNo, QStringLiteral("this is not a character file (it does not start with \"%1 %2\").")
                                       .arg(QString::fromLatin1(kHeader))
                                       .arg(kFormatVersion));
            int version = 0;
            // A well-formed number other than kFormatVersion and a token that is no number at all
            // both get the version message, which shows the token as written.
            if (!readInt(t[1], 1, 1000000, version) || version != kFormatVersion)
                throw fail(lineNo, QStringLiteral("format version %1 is not supported (this program reads version %2).")
                                       .arg(QString::fromLatin1(t[1]))
                                       .arg(kFormatVersion));
            headerSeen = true;
            continue;
        }
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QList<QByteArray> t = tokens(trimmed);
        // A non-empty trimmed line always yields at least one token, so t[0] exists. Keywords are
        // matched with case, so "Name" is an unknown directive.
        const QByteArray& kw = t[0];

        if (kw == "name") {
            if (haveName)
                throw fail(lineNo, QStringLiteral("the name is given twice."));
            // Takes everything after the keyword rather than one token, so a name keeps its inner
            // spaces: "name  Old  Owl" gives "Old  Owl".
            d.name = QString::fromUtf8(trimmed.mid(4).trimmed());
            if (d.name.isEmpty())
                throw fail(lineNo, QStringLiteral("the name is empty."));
            haveName = true;
        } else if (kw == "size") {
            // QSize starts invalid and readInt never allows a side below kMinSide, so a valid size
            // at this point can only come from an earlier size line.
            if (d.size.isValid())
                throw fail(lineNo, QStringLiteral("the size is given twice."));
            int w = 0, h = 0;
            if (t.size() != 3 || !readInt(t[1], kMinSide, kMaxSide, w) || !readInt(t[2], kMinSide, kMaxSide, h))
                throw fail(lineNo,
                           QStringLiteral("the size must be two whole numbers from %1 to %2.").arg(kMinSide).arg(kMaxSide));
            d.size = QSize(w, h);
        } else if (kw == "frame") {
            // Requiring name and size first lets each picture be checked against the size at once.
            // Animations need no such rule of their own, because every frame they name must
            // already be declared.
            if (!haveName || !d.size.isValid())
                throw fail(lineNo, QStringLiteral("a frame comes before the name and size."));
            if (t.size() != 3)
                throw fail(lineNo, QStringLiteral("a frame needs an id and its picture."));
            if (!isIdentifier(t[1]))
                throw fail(lineNo, QStringLiteral("\"%1\" is not a valid frame id.").arg(QString::fromUtf8(t[1].left(64))));
            if (frameIndex.contains(t[1]))
                throw fail(lineNo, QStringLiteral("frame \"%1\" is declared twice.").arg(QString::fromLatin1(t[1])));
            // Checked before decoding, so the first frame beyond kMaxFrames is refused without its
            // picture being decoded.
            if (d.frames.size() >= kMaxFrames)
                throw fail(lineNo, QStringLiteral("more than %1 frames.").arg(kMaxFrames));
            // Decoding stops at any character outside base64 instead of skipping it.
            const auto decoded = QByteArray::fromBase64Encoding(t[2], QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                throw fail(lineNo,
                           QStringLiteral("the picture of frame \"%1\" is not valid base64.").arg(QString::fromLatin1(t[1])));
            QImage img;
            if (!img.loadFromData(*decoded, "PNG"))
                throw fail(lineNo,
                           QStringLiteral("the picture of frame \"%1\" is not a readable PNG.").arg(QString::fromLatin1(t[1])));
            if (img.size() != d.size)
                throw fail(lineNo, QStringLiteral("frame \"%1\" is %2 x %3 pixels; the character is %4 x %5.")
                                       .arg(QString::fromLatin1(t[1]))
                                       .arg(img.width())
                                       .arg(img.height())
                                       .arg(d.size.width())
                                       .arg(d.size.height()));
            // The id maps to the frame's position in frames, which animations store as
            // AnimationFrame::frame. frameIds and frames grow together, so they stay parallel.
            frameIndex.insert(t[1], int(d.frames.size()));
            d.frameIds << QString::fromLatin1(t[1]);
            d.frames << img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        } else if (kw == "animation") {
            if (t.size() < 3)
                throw fail(lineNo, QStringLiteral("an animation needs a name and at least one frame."));
            if (!isIdentifier(t[1]))
                throw fail(lineNo, QStringLiteral("\"%1\" is not a valid animation name.").arg(QString::fromUtf8(t[1].left(64))));
            const QString name = QString::fromLatin1(t[1]);
            // Duplicates are found without regard to case, so "Wave" after "wave" is refused.
            if (d.animation(name))
                throw fail(lineNo, QStringLiteral("animation \"%1\" is declared twice.").arg(name));
            // t holds the keyword and the name before the entries: "animation Wave a/100 b/120"
            // has four tokens and two entries.
            if (t.size() - 2 > kMaxAnimationLength)
                throw fail(lineNo,
                           QStringLiteral("animation \"%1\" has more than %2 frames.").arg(name).arg(kMaxAnimationLength));
            Animation a;
            a.name = name;
            for (qsizetype i = 2; i < t.size(); ++i) {
                // An entry must split into exactly two parts: "b/120" shows frame b for 120 ms,
                // while "b/1/2" or "b" is refused.
                const QList<QByteArray> parts = t[i].split('/');
                int ms = 0;
                if (parts.size() != 2 || !readInt(parts[1], kMinDurationMs, kMaxDurationMs, ms))
                    throw fail(lineNo, QStringLiteral("animation \"%1\": \"%2\" is not <frame>/<milliseconds> with %3..%4 ms.")
                                           .arg(name, QString::fromUtf8(t[i].left(80)))
                                           .arg(kMinDurationMs)
                                           .arg(kMaxDurationMs));
                // frameIndex holds only the frames declared so far, which is what enforces that
                // frames come above the animations using them.
                const auto it = frameIndex.constFind(parts[0]);
                if (it == frameIndex.constEnd())
                    throw fail(lineNo, QStringLiteral("animation \"%1\" uses frame \"%2\", which is not declared above it.")
                                           .arg(name, QString::fromUtf8(parts[0].left(64))));
                a.frames << AnimationFrame{*it, ms};
            }
            d.animations << a;
        } else {
            throw fail(lineNo, QStringLiteral("unknown directive \"%1\".").arg(QString::fromUtf8(kw.left(40))));
        }
    }
    if (!headerSeen)
        throw fail(0, QStringLiteral("the file is empty."));
    if (!haveName)
        throw fail(0, QStringLiteral("the character has no name."));
    if (!d.size.isValid())
        throw fail(0, QStringLiteral("the character has no size."));
    if (d.frames.isEmpty())
        throw fail(0, QStringLiteral("the character has no frames."));
    // RestPose is looked up without regard to case like every animation, so "restpose" also
    // satisfies it.
    if (!d.animation(QStringLiteral("RestPose")))
        throw fail(0, QStringLiteral("the character has no RestPose animation."));
    return d;
}

QByteArray CharacterData::serialize() const
{
    // A newline in the name would split the name line and be read back as another directive. A
    // length mismatch between frameIds and frames would pair pictures with the wrong ids.
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || !size.isValid() || frames.size() != frameIds.size())
        throw AgentError(QStringLiteral("Character \"%1\" is incomplete and cannot be written.").arg(name));
    QByteArray out;
    // Lines are written in the order parse() requires: header, name, size, all frames, then the
    // animations that refer to them.
    out += kHeader + ' ' + QByteArray::number(kFormatVersion) + '\n';
    // A comment line, which parse() skips on reading.
    out += "# Animated character for Quellora. Frames are base64 PNG pictures; animations list frame/ms.\n";
    out += "name " + name.toUtf8() + '\n';
    out += "size " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + '\n';
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        // Each picture is checked against the character's size, so every frame written here passes
        // the same check on reading.
        if (frames[i].size() != size || !frames[i].save(&buf, "PNG", 9))
            throw AgentError(QStringLiteral("Frame \"%1\" of character \"%2\" cannot be written.").arg(frameIds[i], name));
        out += "frame " + frameIds[i].toLatin1() + ' ' + png.toBase64() + '\n';
    }
    for (const Animation& a : animations) {
        out += "animation " + a.name.toLatin1();
        for (const AnimationFrame& f : a.frames)
            out += ' ' + frameIds.value(f.frame).toLatin1() + '/' + QByteArray::number(f.durationMs);
        out += '\n';
    }
    return out;
}

void CharacterData::save(const QString& filePath) const
{
    const QByteArray bytes = serialize();
    // QSaveFile writes to a temporary file and replaces the target only on commit(). A short write
    // counts as failure, and without commit() the existing file stays as it was.
    QSaveFile f(filePath);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw AgentError(QStringLiteral("Character file \"%1\" could not be written: %2.").arg(filePath, f.errorString()));
}

} // namespace qagent
