#pragma once

#include "scene/ObjectSetEdit.h"
#include "Kafle.h"

namespace kafle
{

// Inserting or deleting one placed object as a step of the edit history: a
// set of one (see ObjectSetEdit), named "Insert" or "Delete".
class ObjectPresenceEdit : public ObjectSetEdit
{
public:
    enum Kind
    {
        INSERT,  // the object is in the scene already; undo takes it out
        DELETE   // execute takes the object out
    };

    ObjectPresenceEdit(Kind kind, SceneManager* sceneManager, const String& nodeKey, DetachedNodes& detached,
                       Leaving leaving)
        : ObjectSetEdit(kind == INSERT ? ObjectSetEdit::INSERT : ObjectSetEdit::REMOVE,
                        kind == INSERT ? "Insert" : "Delete", sceneManager, {nodeKey}, detached, std::move(leaving))
    {
    }
};

} // namespace kafle
