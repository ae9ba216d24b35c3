// One animated character on the desktop: a small frameless, translucent, always-on-top window
// showing the character's frames, with a speech balloon beside it.
//
// Every operation (Show, Hide, Play, MoveTo, Speak) is a request: it is queued and returns at once
// with a request id (0 when the request is refused or ignored); the requests play one after the
// other, in the order they were made, driven by one QTimer whose handler is onFrameTimer(). Each
// call of the handler advances the playing request by one frame (tests call it directly).
//
// Bounds: at most kCapacity requests wait; a single request beyond that is refused. A whole
// sequence goes in through queue(), which takes all its steps or none, and refuses the sequence
// while more than maxWaiting() requests still wait (0 by default: a new sequence only starts
// queueing once the previous one is down to its last, playing, request). busy() tells whether
// anything plays or waits.
//
// A hidden character plays no animation and says nothing: Play and Speak requests of a hidden
// character complete at once; MoveTo of a hidden character places it without moving it visibly.
#pragma once

#include "platform/agent/CharacterFile.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>

class QProcess;
class QWidget;

namespace qagent {

class CharacterWindow;
class SpeechBalloon;

class Character : public QObject {
    Q_OBJECT
public:
    static constexpr int kCapacity = 64; // requests that may wait at once
    static constexpr int kMoveStepMs = 40; // one step of a move
    static constexpr int kMaxMoveMs = 1000; // a move takes at most this long
    static constexpr int kMaxSpeakMs = 30000; // a speech is cut off after this long
    static constexpr int kMaxSpokenChars = 500; // longer texts are shortened
    static constexpr int kBalloonOverlap = 20; // how far the balloon reaches into the character's frame

    enum class Kind { Show, Hide, Play, Move, Speak };

    // One step of a sequence for queue().
    struct Step {
        Kind kind = Kind::Show;
        QString text; // animation name (Play) or the words (Speak)
        QPoint target; // MoveTo
        static Step show() { return {Kind::Show, {}, {}}; }
        static Step hide() { return {Kind::Hide, {}, {}}; }
        static Step play(const QString& animation) { return {Kind::Play, animation, {}}; }
        static Step moveTo(int x, int y) { return {Kind::Move, {}, QPoint(x, y)}; }
        static Step speak(const QString& words) { return {Kind::Speak, words, {}}; }
    };

    Character(const QString& name, CharacterData data, QObject* parent = nullptr);
    ~Character() override;

    QString name() const { return m_name; }
    const CharacterData& data() const { return m_data; }
    bool hasAnimation(const QString& animation) const { return m_data.animation(animation) != nullptr; }

    // Requests; each returns its request id, or 0 when refused (queue full) or ignored (Play of an
    // animation the character does not have).
    int Show();
    int Hide();
    int Play(const QString& animation);
    int MoveTo(int x, int y);
    int Speak(const QString& text);

    // Queues the steps as one sequence: all of them, or none (returns false) while more than
    // maxWaiting() requests wait or when they would not fit. Play steps of unknown animations are
    // left out; the rest is queued.
    bool queue(const QList<Step>& steps);
    int maxWaiting() const { return m_maxWaiting; }
    void setMaxWaiting(int n) { m_maxWaiting = qMax(0, n); }

    // Ends the playing request and drops every waiting one. The character stays where it is, as
    // it is (shown or hidden); its balloon closes and its voice stops.
    void Stop();
    // The same as Stop(): every request of the character, whatever its kind.
    void StopAll();

    bool visible() const;
    QPoint position() const { return m_pos; }
    QSize size() const { return m_data.size; }
    bool busy() const { return m_active.has_value() || !m_queue.empty(); }
    int waitingCount() const { return int(m_queue.size()); }
    // The kind of the request playing now, if any.
    std::optional<Kind> playing() const;
    QString currentAnimation() const; // name of the animation whose frame shows now
    QString balloonText() const; // text of the open balloon, empty when none is open
    bool speaking() const; // the voice program still runs

    QWidget* window() const; // the character's window (for screenshots and tests)
    QWidget* balloon() const; // its speech balloon window
    QTimer* frameTimer() { return &m_timer; }

    // How long the balloon of this text stays up (the voice may keep it up longer).
    static int speakDurationMs(const QString& text);

signals:
    void clicked(); // a click (press and release without dragging) on the character
    void requestStarted(int requestId);
    void requestCompleted(int requestId);

public slots:
    // The frame timer's handler: advances the playing request by one frame, starting the next
    // request when it is done.
    void onFrameTimer();

private:
    struct Request {
        int id = 0;
        Kind kind = Kind::Show;
        QString text;
        QPoint target;
    };
    struct Active {
        Request req;
        const Animation* anim = nullptr; // frames being shown (may loop for Move and Speak)
        int frame = 0; // index into anim->frames
        int intervalMs = 100; // until the next handler call
        int step = 0, steps = 0; // Move progress
        QPoint from; // Move start
        int elapsedMs = 0, durationMs = 0; // Speak progress
    };

    int enqueue(Kind kind, const QString& text = {}, QPoint target = {});
    void startRequest(const Request& r);
    bool advanceActive(); // true when the playing request is done
    void finishActive();
    void schedule();
    void cancelActive();
    void showFrame(const Animation* anim, int index);
    void showRest();
    void placeWindow(QPoint p);
    void placeBalloon();
    void startVoice(const QString& text);
    void stopVoice();
    QPoint clampToScreen(QPoint p) const;
    void dragTo(QPoint topLeft);

    friend class CharacterWindow;

    QString m_name;
    CharacterData m_data;
    const Animation* m_rest = nullptr;
    const Animation* m_shown = nullptr; // animation of the frame on screen
    std::deque<Request> m_queue;
    std::optional<Active> m_active;
    int m_nextId = 1;
    int m_maxWaiting = 0;
    QPoint m_pos;
    QTimer m_timer;
    std::unique_ptr<CharacterWindow> m_window;
    std::unique_ptr<SpeechBalloon> m_balloon;
    QPointer<QProcess> m_voice;
};

} // namespace qagent
