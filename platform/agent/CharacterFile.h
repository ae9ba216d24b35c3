// Character files: the drawings and named animations of one animated character.
//
// File format (UTF-8 text, one directive per line; blank lines and lines starting with '#' are
// skipped; a line ends with LF or CRLF):
//
//   QUELLORA-CHARACTER 1              first line, always; 1 is the format version
//   name <text>                       the character's own name (display only)
//   size <width> <height>             frame size in pixels, 16..512 each
//   frame <id> <base64 PNG>           one drawing; id is [A-Za-z0-9_]+, unique; the PNG must have
//                                     exactly the frame size (it may carry an alpha channel)
//   animation <Name> <id>/<ms> ...    a named animation: its frames in order, each shown for
//                                     <ms> milliseconds (10..10000); Name is [A-Za-z0-9_]+, unique
//                                     regardless of case
//
// `name` and `size` come before the first `frame`; every frame an animation names must be declared
// above it. Animation names are matched without regard to case ("announce" finds "Announce").
// Animations with a fixed role:
//   RestPose  required; its first frame is what the character shows when it does nothing
//   Show      optional; played as the character appears
//   Hide      optional; played before the character disappears
//   Speak     optional; looped while a speech balloon is up
//   Move      optional; looped while the character moves
// Every other animation is played by name on request.
//
// Limits (a file outside them is refused, with the file name and line in the message): file size
// 16 MiB, 2000 frames, 500 entries in one animation.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <stdexcept>

namespace qagent {

// Any failure of the agent layer: a missing or broken character file, an unknown character.
class AgentError : public std::runtime_error {
public:
    explicit AgentError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct AnimationFrame {
    int frame = 0; // index into CharacterData::frames
    int durationMs = 100;
};

struct Animation {
    QString name;
    QList<AnimationFrame> frames;
};

struct CharacterData {
    static constexpr int kFormatVersion = 1;
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 512;
    static constexpr int kMaxFrames = 2000;
    static constexpr int kMaxAnimationLength = 500;
    static constexpr int kMinDurationMs = 10;
    static constexpr int kMaxDurationMs = 10000;

    QString name;
    QSize size;
    QList<QString> frameIds; // parallel to frames
    QList<QImage> frames; // ARGB32 premultiplied, each exactly `size`
    QList<Animation> animations;

    // The animation of that name (case-insensitive), or nullptr.
    const Animation* animation(const QString& name) const;
    QStringList animationNames() const;

    // Reads a character file; throws AgentError naming the file (and line) on any fault.
    static CharacterData load(const QString& filePath);
    // Parses file contents; `origin` names the source in messages.
    static CharacterData parse(const QByteArray& contents, const QString& origin);
    // Writes the file atomically (a failed write leaves an existing file as it was); throws AgentError.
    void save(const QString& filePath) const;
    QByteArray serialize() const;
};

} // namespace qagent
