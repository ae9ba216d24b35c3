/*
 * Keeps loaded characters in a map keyed by the trimmed, lower-cased name, so lookups ignore case
 * and outer blanks, and parents each to the control. load builds the character before inserting
 * it, so a failing file leaves the map unchanged. It forwards each character's click as clicked
 * with its trimmed name.
 */
#include "platform/agent/AgentControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace qagent {

AgentControl::AgentControl(QObject* parent) : QObject(parent) {}

AgentControl::~AgentControl() = default; // the characters are children of the control

Character* AgentControl::load(const QString& name, const QString& filePath)
{
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        throw AgentError(QStringLiteral("A character needs a name to be loaded from \"%1\".").arg(filePath));
    // " Ann " and "ANN" share the key "ann", so the second load throws.
    if (m_chars.count(key))
        throw AgentError(QStringLiteral("Character \"%1\" is already loaded.").arg(name));
    auto* c = new Character(name.trimmed(), CharacterData::load(filePath), this);
    m_chars.emplace(key, c);
    connect(c, &Character::clicked, this, [this, n = c->name()] { emit clicked(n); });
    return c;
}

Character* AgentControl::find(const QString& name) const
{
    const auto it = m_chars.find(name.trimmed().toLower());
    return it == m_chars.end() ? nullptr : it->second;
}

Character* AgentControl::character(const QString& name) const
{
    if (Character* c = find(name))
        return c;
    throw AgentError(QStringLiteral("Character \"%1\" is not loaded.").arg(name));
}

void AgentControl::unload(const QString& name)
{
    const auto it = m_chars.find(name.trimmed().toLower());
    if (it == m_chars.end())
        return;
    Character* c = it->second;
    // Erased first, so find no longer returns a character awaiting deletion.
    m_chars.erase(it);
    c->Stop();
    c->window()->hide();
    c->balloon()->hide();
    // Later, not now: the request may come from the character's own click.
    c->deleteLater();
}

QStringList AgentControl::names() const
{
    QStringList out;
    // std::map yields them in lower-case key order, each in its loaded spelling.
    for (const auto& [key, c] : m_chars)
        out << c->name();
    return out;
}

QString AgentControl::besideProgram(const QString& fileName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

} // namespace qagent
