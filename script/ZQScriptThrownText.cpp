#include "script/ZQScriptThrownText.h"

#include <cstring>

#include <js/Exception.h>
#include <js/PropertyDescriptor.h>
#include <js/String.h>

#include "common/ZQLog.h"

namespace {

const char* const kShownNul = "\\u0000";

// The message of a thrown value that reading runs no script for; null for none.
JSString* messageOf(JSContext* cx, JS::HandleValue thrown) {
    if (thrown.isString()) return thrown.toString();
    if (!thrown.isObject()) return nullptr;
    JS::RootedObject object(cx, &thrown.toObject());
    // Error objects are plain objects to the engine: their own data properties have no getter
    // or trap to run.
    if (!JS_ErrorFromException(cx, object)) return nullptr;
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
    if (!JS_GetOwnPropertyDescriptor(cx, object, "message", &descriptor)) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    if (descriptor.isNothing() || !descriptor->isDataDescriptor() || !descriptor->value().isString()) return nullptr;
    return descriptor->value().toString();
}

}  // namespace

std::string zqScriptThrownText(JSContext* cx, JS::HandleValue thrown, const char* builderText) {
    std::string text = builderText ? builderText : "";
    JS::RootedString message(cx, messageOf(cx, thrown));
    if (!message) return text;
    // The message's first bytes, as many as a log line keeps: what lies past them never shows.
    char bytes[kZQLogLineBytes];
    const auto encoded = JS_EncodeStringToUTF8BufferPartial(cx, message, mozilla::Span<char>(bytes, sizeof(bytes)));
    if (!encoded) return text;
    const size_t length = mozilla::Get<1>(*encoded);
    const char* nul = static_cast<const char*>(std::memchr(bytes, '\0', length));
    if (!nul) return text;
    // The builder's text ends with the message up to its first NUL: then the rest follows.
    const size_t before = static_cast<size_t>(nul - bytes);
    if (text.size() < before || text.compare(text.size() - before, before, bytes, before) != 0) return text;
    for (size_t i = before; i < length; ++i) {
        if (bytes[i] == '\0') text += kShownNul;
        else text += bytes[i];
    }
    return text;
}
