/*
 * Writes and reads a place-object item's depth and object number as two stream integers; on
 * reading, the depth keeps only its low byte.
 */
#include "bgv/PzBGVCommonItem.h"

#include "rtl/PzStreamFunc.h"

namespace bgv {

void TPzBGVPlaceObject::WriteProperties(rtl::TStream& stream) const
{
    rtl::StreamFunc().WriteInteger(Depth, stream);
    rtl::StreamFunc().WriteInteger(SourceObjectID, stream);
}

void TPzBGVPlaceObject::ReadProperties(rtl::TStream& stream)
{
    Depth = static_cast<uint8_t>(rtl::StreamFunc().ReadInteger(stream)); // a byte property
    SourceObjectID = rtl::StreamFunc().ReadInteger(stream);
}

} // namespace bgv
