#pragma once

#include "package/JigsawProject2.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builders of project streams record by record, for the reader tests and the fuzz seeds.
namespace projecttest {

using Bytes = std::vector<uint8_t>;

struct Writer {
    Bytes bytes;
    Writer& u8(uint8_t v);
    Writer& u16(uint16_t v);
    Writer& u32(uint32_t v);
    Writer& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Writer& text(const std::string& s); // u32 length and the characters
    Writer& raw(const Bytes& b);
};

// tag, length and payload.
Bytes Record(uint16_t tag, uint32_t length, const Bytes& payload);
// The signature, the records and the end record.
Bytes Body(std::initializer_list<Bytes> records);
// A compressed body, with or without a preview section in front.
Bytes Stream(const Bytes& body, bool withPreview = true);
// The stream a project writes, and its decompressed body.
Bytes Save(package::TJigsawProject2& project);
Bytes BodyOf(const Bytes& stream);
void Load(package::TJigsawProject2& project, const Bytes& stream);

// The records of a body in order: (tag, length, offset of the payload).
struct RecordInfo {
    uint16_t tag;
    uint32_t length;
    size_t offset;
};
std::vector<RecordInfo> RecordsOf(const Bytes& body);
// A project with something in every list and setting that the stream carries.
void FillProject(package::TJigsawProject2& project);

} // namespace projecttest
