#pragma once

#include "bgv/PzBGVClass.h"
#include "services/PzObject.h"

#include <string>

namespace package {

// An animation of the project (splash, about, icon) as the reflection sees it: stored whole
// through the animation's own stream form.
class TPzBGVDocument : public services::IPzPublishedObject, public services::IPzStreamPersistence {
public:
    bgv::TPzBGVClass Document;

    std::string ClassName() const override { return "TPzBGVClass"; }
    void SaveToStream(rtl::TStream& stream) const override { Document.SaveToStream(stream); }
    void LoadFromStream(rtl::TStream& stream) override
    {
        stream.SetPosition(0);
        Document.LoadFromStream(stream);
    }
};

} // namespace package
