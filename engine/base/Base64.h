#pragma once

namespace cocos2d {

// Decodes standard Base64 ('=' padding optional, whitespace ignored). *out gets a buffer
// from malloc that the caller frees; the result is its length. On invalid input the
// result is 0 and *out is null.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace cocos2d
