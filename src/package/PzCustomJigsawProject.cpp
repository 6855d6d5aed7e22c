/*
 * Lists a jigsaw project's published properties: the three animation documents and the language
 * list, each returned as an object reference to the member itself.
 */
#include "package/PzCustomJigsawProject.h"

namespace package {

std::vector<services::TPzPropertyInfo> TPzCustomJigsawProject::PublishedProperties()
{
    using services::IPzPublishedObject;
    using services::TPzObjectRef;
    // The lambdas capture this, so the references stay valid only while the project lives.
    return {
        services::ObjectProperty("Splash2", [this] { return TPzObjectRef(static_cast<IPzPublishedObject*>(&Splash2)); }),
        services::ObjectProperty("About2", [this] { return TPzObjectRef(static_cast<IPzPublishedObject*>(&About2)); }),
        services::ObjectProperty("Icon2", [this] { return TPzObjectRef(static_cast<IPzPublishedObject*>(&Icon2)); }),
        services::ObjectProperty("Language", [this] { return TPzObjectRef(&Language); }),
    };
}

} // namespace package
