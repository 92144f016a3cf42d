#include "eng/Scene.h"

#include "eng/Engine.h"
#include "eng/Shader.h"

namespace eng {

Handle<Scene> Scene::create() {
    Handle<Scene> scene = createObject<Scene>();
    // A scene covers the design area, so children can be laid out against its size.
    if (scene) {
        Engine* engine = Engine::getIfCreated();
        scene->setContentSize(engine ? engine->view().getDesignSize() : Size());
    }
    return scene;
}

}  // namespace eng
