#include "platform/agent/Character.h"

#include "platform/agent/Speech.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <climits>
#include <cmath>

namespace qagent {

namespace {

// The window the user works in: the last window of the program that became active and is not one
// of the characters' own.
QPointer<QWidget> g_userWindow;

void followUserWindow()
{
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow*) {
        QWidget* w = QApplication::activeWindow();
        if (w && !w->property("qagentFloating").toBool())
            g_userWindow = w;
    });
    if (QWidget* w = QApplication::activeWindow(); w && !w->property("qagentFloating").toBool())
        g_userWindow = w;
}

// The characters' windows (the character and its balloon) float above the program and never take
// the keyboard: they ask the platform not to activate them, accept no focus, and where a platform
// activates them all the same (the offscreen one activates every window it shows; a window manager
// may activate a window on a click), they hand the activation straight back to the window the user
// works in, whose focus widget keeps the focus.
class FloatingWindow : public QWidget {
public:
    FloatingWindow()
    {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                       Qt::NoDropShadowWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setProperty("qagentFloating", true);
        // A character left on the desktop must not keep the program running once its windows close.
        setAttribute(Qt::WA_QuitOnClose, false);
        followUserWindow();
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && g_userWindow && g_userWindow != this && g_userWindow->isVisible())
            g_userWindow->activateWindow();
        return QWidget::event(e);
    }
};

// Window shapes and stacking mean nothing to the screen-less platforms (tests run on one).
bool realScreen()
{
    static const bool real = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                             QGuiApplication::platformName() != QLatin1String("minimal");
    return real;
}

QRect availableAt(QPoint p)
{
    QScreen* s = QGuiApplication::screenAt(p);
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Plain text for the balloon and the voice: control characters become blanks, overlong text is cut.
QString cleanText(const QString& text)
{
    QString t = text.left(Character::kMaxSpokenChars + 1);
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    t = t.simplified();
    if (t.size() > Character::kMaxSpokenChars)
        t = t.left(Character::kMaxSpokenChars - 1) + QChar(0x2026);
    return t;
}

} // namespace

// The character's own window: shows the current frame; a click on it is the character's click,
// a drag moves it.
class CharacterWindow : public FloatingWindow {
public:
    explicit CharacterWindow(Character* owner) : m_owner(owner)
    {
        setObjectName(QStringLiteral("agentCharacter_") + owner->name());
        setWindowTitle(owner->name());
        setFixedSize(owner->size());
        setCursor(Qt::PointingHandCursor);
    }

    void setFrame(const QImage& img)
    {
        if (img.cacheKey() == m_frame.cacheKey())
            return;
        m_frame = img;
        // Only the drawn pixels take clicks (and shape the window where there is no compositor).
        if (realScreen())
            setMask(QBitmap::fromImage(img.createAlphaMask()));
        update();
    }
    const QImage& frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, m_frame);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        m_pressed = true;
        m_dragging = false;
        m_pressGlobal = e->globalPosition().toPoint();
        m_pressPos = m_owner->position();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!m_pressed)
            return;
        const QPoint delta = e->globalPosition().toPoint() - m_pressGlobal;
        if (!m_dragging && delta.manhattanLength() >= QApplication::startDragDistance())
            m_dragging = true;
        if (m_dragging)
            m_owner->dragTo(m_pressPos + delta);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !m_pressed)
            return;
        m_pressed = false;
        if (!m_dragging)
            emit m_owner->clicked();
        m_dragging = false;
    }

private:
    Character* m_owner;
    QImage m_frame;
    bool m_pressed = false, m_dragging = false;
    QPoint m_pressGlobal, m_pressPos;
};

// The speech balloon: a rounded note with a tail pointing at the character. It is for reading only:
// the window system gives a click on it to whatever lies under it (the window the user works in, or
// the character's own figure where the balloon reaches into its frame). It stays out of the window
// manager's hands: the frame a manager puts around a window would take those clicks itself.
class SpeechBalloon : public FloatingWindow {
public:
    static constexpr int kTail = 14, kPad = 10, kMaxTextWidth = 220, kRadius = 10;

    explicit SpeechBalloon(const QString& owner)
    {
        setObjectName(QStringLiteral("agentBalloon_") + owner);
        setWindowFlags(windowFlags() | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = font();
        f.setPointSize(10);
        setFont(f);
    }

    // Shows `text`; the tail points left (the character is on the right) when tailOnRight is false.
    void setText(const QString& text)
    {
        m_text = text;
        const QFontMetrics fm(font());
        m_textRect = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap | Qt::AlignLeft, text);
        const int w = qMax(m_textRect.width(), 40) + 2 * kPad + kTail;
        const int h = qMax(m_textRect.height() + 2 * kPad, 36);
        setFixedSize(w + 2, h + 2);
        update();
    }
    void setTailOnRight(bool right)
    {
        m_tailRight = right;
        update();
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);

        const QRectF body = m_tailRight ? QRectF(1, 1, width() - kTail - 2, height() - 2)
                                        : QRectF(kTail + 1, 1, width() - kTail - 2, height() - 2);
        QPainterPath path;
        path.addRoundedRect(body, kRadius, kRadius);
        QPainterPath tail;
        const qreal ty = qMin<qreal>(22, body.height() / 2);
        if (m_tailRight)
            tail.addPolygon(
                QPolygonF({QPointF(body.right() - 2, ty - 7), QPointF(width() - 1, ty + 4), QPointF(body.right() - 2, ty + 7)}));
        else
            tail.addPolygon(QPolygonF({QPointF(body.left() + 2, ty - 7), QPointF(1, ty + 4), QPointF(body.left() + 2, ty + 7)}));
        path = path.united(tail);
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(QColor(255, 255, 225));
        p.drawPath(path);
        p.setPen(Qt::black);
        p.drawText(body.adjusted(kPad, kPad, -kPad, -kPad), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    QRect m_textRect;
    bool m_tailRight = false;
};

Character::Character(const QString& name, CharacterData data, QObject* parent)
    : QObject(parent), m_name(name), m_data(std::move(data))
{
    m_rest = m_data.animation(QStringLiteral("RestPose"));
    if (!m_rest || m_rest->frames.isEmpty())
        throw AgentError(QStringLiteral("Character \"%1\" has no RestPose animation.").arg(name));
    m_window = std::make_unique<CharacterWindow>(this);
    m_balloon = std::make_unique<SpeechBalloon>(name);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &Character::onFrameTimer);
    showRest();
    // Start in the lower right corner of the main screen.
    const QRect avail = availableAt(QPoint(0, 0));
    placeWindow(QPoint(avail.right() - size().width() - 40, avail.bottom() - size().height() - 40));
}

Character::~Character()
{
    m_timer.stop();
    stopVoice();
}

int Character::enqueue(Kind kind, const QString& text, QPoint target)
{
    if (int(m_queue.size()) >= kCapacity)
        return 0;
    Request r;
    r.id = m_nextId++;
    r.kind = kind;
    r.text = text;
    r.target = target;
    m_queue.push_back(r);
    if (!m_active && !m_timer.isActive())
        m_timer.start(0);
    return r.id;
}

int Character::Show() { return enqueue(Kind::Show); }
int Character::Hide() { return enqueue(Kind::Hide); }
int Character::MoveTo(int x, int y) { return enqueue(Kind::Move, {}, QPoint(x, y)); }
int Character::Speak(const QString& text) { return enqueue(Kind::Speak, text); }

int Character::Play(const QString& animation)
{
    const Animation* a = m_data.animation(animation);
    if (!a)
        return 0; // an animation the character does not have is ignored
    return enqueue(Kind::Play, a->name);
}

bool Character::queue(const QList<Step>& steps)
{
    QList<Step> kept;
    for (const Step& s : steps)
        if (s.kind != Kind::Play || hasAnimation(s.text))
            kept << s;
    if (waitingCount() > m_maxWaiting || waitingCount() + kept.size() > kCapacity)
        return false;
    for (const Step& s : kept) {
        switch (s.kind) {
        case Kind::Show: Show(); break;
        case Kind::Hide: Hide(); break;
        case Kind::Play: Play(s.text); break;
        case Kind::Move: MoveTo(s.target.x(), s.target.y()); break;
        case Kind::Speak: Speak(s.text); break;
        }
    }
    return true;
}

void Character::Stop()
{
    m_queue.clear();
    cancelActive();
    m_timer.stop();
}

void Character::StopAll() { Stop(); }

bool Character::visible() const { return m_window->isVisible(); }

std::optional<Character::Kind> Character::playing() const
{
    if (!m_active)
        return std::nullopt;
    return m_active->req.kind;
}

QString Character::currentAnimation() const { return m_shown ? m_shown->name : QString(); }

QString Character::balloonText() const { return m_balloon->isVisible() ? m_balloon->text() : QString(); }

bool Character::speaking() const { return m_voice && m_voice->state() != QProcess::NotRunning; }

QWidget* Character::window() const { return m_window.get(); }
QWidget* Character::balloon() const { return m_balloon.get(); }

int Character::speakDurationMs(const QString& text) { return qBound(2000, 1200 + 60 * int(cleanText(text).size()), 10000); }

void Character::onFrameTimer()
{
    if (m_active) {
        if (!advanceActive()) {
            schedule();
            return;
        }
        finishActive();
    }
    // Requests that need no time (Show of a shown character, Play while hidden, ...) complete at
    // once; go on until one plays or the queue is empty.
    while (!m_active && !m_queue.empty()) {
        const Request r = m_queue.front();
        m_queue.pop_front();
        startRequest(r);
    }
    schedule();
}

void Character::schedule()
{
    if (m_active)
        m_timer.start(m_active->intervalMs);
    else if (!m_queue.empty())
        m_timer.start(0);
    else
        m_timer.stop();
}

void Character::startRequest(const Request& r)
{
    Active a;
    a.req = r;
    bool needsTime = false;
    const bool shown = visible();
    switch (r.kind) {
    case Kind::Show:
        if (!shown) {
            a.anim = m_data.animation(QStringLiteral("Show"));
            if (a.anim && a.anim->frames.isEmpty())
                a.anim = nullptr;
            if (a.anim)
                showFrame(a.anim, 0);
            else
                showRest();
            placeWindow(clampToScreen(m_pos));
            m_window->show();
            if (realScreen())
                m_window->raise();
            needsTime = a.anim != nullptr;
        }
        break;
    case Kind::Hide:
        if (shown) {
            a.anim = m_data.animation(QStringLiteral("Hide"));
            if (a.anim && a.anim->frames.isEmpty())
                a.anim = nullptr;
            m_balloon->hide();
            if (a.anim) {
                showFrame(a.anim, 0);
                needsTime = true;
            } else {
                m_window->hide();
            }
        }
        break;
    case Kind::Play:
        if (shown) {
            a.anim = m_data.animation(r.text);
            needsTime = a.anim && !a.anim->frames.isEmpty();
            if (needsTime)
                showFrame(a.anim, 0);
        }
        break;
    case Kind::Move: {
        const QPoint to = clampToScreen(r.target);
        if (!shown || to == m_pos) {
            placeWindow(to);
        } else {
            a.from = m_pos;
            const double dist = std::hypot(double(to.x() - m_pos.x()), double(to.y() - m_pos.y()));
            const int ms = qBound(kMoveStepMs * 4, int(dist * 2), kMaxMoveMs);
            a.steps = qMax(1, ms / kMoveStepMs);
            a.req.target = to;
            a.anim = m_data.animation(QStringLiteral("Move"));
            if (a.anim && a.anim->frames.isEmpty())
                a.anim = nullptr;
            if (a.anim)
                showFrame(a.anim, 0);
            needsTime = true;
        }
        break;
    }
    case Kind::Speak: {
        const QString text = cleanText(r.text);
        if (shown && !text.isEmpty()) {
            a.durationMs = speakDurationMs(text);
            a.anim = m_data.animation(QStringLiteral("Speak"));
            if (a.anim && a.anim->frames.isEmpty())
                a.anim = nullptr;
            if (a.anim)
                showFrame(a.anim, 0);
            m_balloon->setText(text);
            placeBalloon();
            m_balloon->show();
            if (realScreen())
                m_balloon->raise();
            startVoice(text);
            needsTime = true;
        }
        break;
    }
    }

    if (needsTime) {
        if (r.kind == Kind::Move)
            a.intervalMs = kMoveStepMs;
        else if (a.anim)
            a.intervalMs = a.anim->frames[0].durationMs;
        else
            a.intervalMs = 100;
        m_active = a;
        emit requestStarted(r.id);
    } else {
        emit requestStarted(r.id);
        emit requestCompleted(r.id);
    }
}

bool Character::advanceActive()
{
    Active& a = *m_active;
    switch (a.req.kind) {
    case Kind::Show:
    case Kind::Hide:
    case Kind::Play:
        if (++a.frame >= a.anim->frames.size())
            return true;
        showFrame(a.anim, a.frame);
        a.intervalMs = a.anim->frames[a.frame].durationMs;
        return false;
    case Kind::Move: {
        ++a.step;
        const double t = double(a.step) / a.steps;
        const QPoint to = a.req.target;
        placeWindow(QPoint(a.from.x() + int(std::lround((to.x() - a.from.x()) * t)),
                           a.from.y() + int(std::lround((to.y() - a.from.y()) * t))));
        if (a.step >= a.steps)
            return true;
        if (a.anim) {
            a.frame = (a.frame + 1) % int(a.anim->frames.size());
            showFrame(a.anim, a.frame);
        }
        return false;
    }
    case Kind::Speak:
        a.elapsedMs += a.intervalMs;
        if (a.elapsedMs >= kMaxSpeakMs)
            return true;
        if (a.elapsedMs >= a.durationMs && !speaking())
            return true;
        if (a.anim) {
            a.frame = (a.frame + 1) % int(a.anim->frames.size());
            showFrame(a.anim, a.frame);
            a.intervalMs = a.anim->frames[a.frame].durationMs;
        }
        return false;
    }
    return true;
}

void Character::finishActive()
{
    const Request r = m_active->req;
    m_active.reset();
    if (r.kind == Kind::Hide) {
        m_window->hide();
        showRest();
    } else if (r.kind == Kind::Speak) {
        m_balloon->hide();
        stopVoice();
        showRest();
    } else {
        showRest();
    }
    emit requestCompleted(r.id);
}

void Character::cancelActive()
{
    if (!m_active)
        return;
    m_active.reset();
    m_balloon->hide();
    stopVoice();
    showRest();
}

void Character::showFrame(const Animation* anim, int index)
{
    m_shown = anim;
    m_window->setFrame(m_data.frames[anim->frames[index].frame]);
}

void Character::showRest() { showFrame(m_rest, 0); }

void Character::placeWindow(QPoint p)
{
    m_pos = p;
    m_window->move(p);
    if (m_balloon->isVisible())
        placeBalloon();
}

void Character::dragTo(QPoint topLeft)
{
    // A drag interrupts a move in progress: the person's placement wins.
    if (m_active && m_active->req.kind == Kind::Move)
        m_active->req.target = m_active->from = clampToScreen(topLeft);
    placeWindow(clampToScreen(topLeft));
}

void Character::placeBalloon()
{
    const QRect avail = availableAt(m_pos);
    const QSize bs = m_balloon->size();
    // Beside the character, its tail at about the face: on its left when there is room, otherwise
    // on its right. The balloon reaches a little into the frame's empty margin.
    const int overlap = qMin(kBalloonOverlap, size().width() / 4);
    const bool left = m_pos.x() - bs.width() + overlap >= avail.left();
    const int x = left ? m_pos.x() - bs.width() + overlap : m_pos.x() + size().width() - overlap;
    const int y = qBound(avail.top(), m_pos.y() + size().height() / 6, qMax(avail.top(), avail.bottom() - bs.height()));
    m_balloon->setTailOnRight(left);
    m_balloon->move(x, y);
}

QPoint Character::clampToScreen(QPoint p) const
{
    // Keep the whole character on the screen under the point (or the nearest one), so a position
    // beyond a smaller screen still leaves it in sight and clickable.
    QRect avail = availableAt(p);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!QGuiApplication::screenAt(p) && !screens.isEmpty()) {
        int best = INT_MAX;
        for (QScreen* s : screens) {
            const QRect g = s->availableGeometry();
            const QPoint c(qBound(g.left(), p.x(), g.right()), qBound(g.top(), p.y(), g.bottom()));
            const int d = (c - p).manhattanLength();
            if (d < best) {
                best = d;
                avail = g;
            }
        }
    }
    const int maxX = qMax(avail.left(), avail.right() + 1 - size().width());
    const int maxY = qMax(avail.top(), avail.bottom() + 1 - size().height());
    return QPoint(qBound(avail.left(), p.x(), maxX), qBound(avail.top(), p.y(), maxY));
}

void Character::startVoice(const QString& text)
{
    stopVoice();
    const QString program = speech::program();
    if (program.isEmpty())
        return;
    auto* proc = new QProcess(this);
    proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc->setStandardOutputFile(QProcess::nullDevice());
    // The voice is optional: a program that fails to start leaves the balloon alone.
    connect(proc, &QProcess::finished, proc, &QObject::deleteLater);
    connect(proc, &QProcess::errorOccurred, proc, [proc](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            proc->deleteLater();
    });
    const QByteArray words = text.toUtf8();
    connect(proc, &QProcess::started, proc, [proc, words] {
        proc->write(words);
        proc->closeWriteChannel();
    });
    m_voice = proc;
    proc->start(program, speech::arguments());
}

void Character::stopVoice()
{
    if (!m_voice)
        return;
    QProcess* proc = m_voice;
    m_voice = nullptr;
    if (proc->state() != QProcess::NotRunning) {
        proc->kill();
        proc->waitForFinished(1000);
    }
    proc->deleteLater();
}

} // namespace qagent
