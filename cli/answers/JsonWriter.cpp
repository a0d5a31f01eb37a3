/*
 * Builds JSON from one flag that records whether a value came last. BeforeValue puts a comma
 * before every value after the first, and opening a bracket or writing a key clears the flag, so
 * the first element or the key's value gets none. Closing a bracket sets the flag again, because a
 * finished container counts as a value.
 */
#include "cli/answers/JsonWriter.h"

#include "encoding/JsonText.h"

namespace tessarel::cli {

void JsonWriter::BeforeValue() {
    if (afterValue_) {
        out_.push_back(',');
    }
    afterValue_ = true;
}

JsonWriter& JsonWriter::Open(char bracket) {
    BeforeValue();
    out_.push_back(bracket);
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
    out_.push_back(bracket);
    afterValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::BeginObject() {
    return Open('{');
}

JsonWriter& JsonWriter::EndObject() {
    return Close('}');
}

JsonWriter& JsonWriter::BeginArray() {
    return Open('[');
}

JsonWriter& JsonWriter::EndArray() {
    return Close(']');
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendJsonString(out_, name);
    out_.push_back(':');
    // The value after "name": follows with no comma.
    afterValue_ = false;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendJsonString(out_, text);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

} // namespace tessarel::cli
