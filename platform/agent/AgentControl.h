// The control that holds the program's animated characters, each loaded from its character file
// (see CharacterFile.h for the format) under a name of the caller's choosing.
#pragma once

#include "platform/agent/Character.h"

#include <QObject>
#include <QStringList>
#include <map>

namespace qagent {

class AgentControl : public QObject {
    Q_OBJECT
public:
    explicit AgentControl(QObject* parent = nullptr);
    ~AgentControl() override;

    // Loads the character file under `name` (names are matched without regard to case). A missing
    // or broken file, an empty name or a name already loaded throws AgentError with a clear message;
    // nothing is loaded then.
    Character* load(const QString& name, const QString& filePath);
    // The loaded character of that name; throws AgentError when there is none.
    Character* character(const QString& name) const;
    // The same, or nullptr.
    Character* find(const QString& name) const;
    // Stops, hides and removes the character (nothing happens for an unknown name).
    void unload(const QString& name);
    QStringList names() const;

    // A file in the program's folder: where the character files lie.
    static QString besideProgram(const QString& fileName);

signals:
    // A click on one of the characters, by the name it was loaded under.
    void clicked(const QString& name);

private:
    std::map<QString, Character*> m_chars; // key: name in lower case
};

} // namespace qagent
