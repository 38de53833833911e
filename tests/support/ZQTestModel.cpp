/*
 * Sends packed models through real bytes, so tests cover the writer and the reader together.
 */
#include "support/ZQTestModel.h"

#include <gtest/gtest.h>
#include <msgpack.h>

#include "model/ZQPackedReader.h"

namespace zqtest {

void throughBytes(const std::function<void(ZQPackContext&)>& write, const std::function<void(ZQPackContext&)>& read) {
    msgpack_zone* zone = msgpack_zone_new(4096);
    std::string bytes;
    {
        // The inner scope destroys the writing context before its zone is freed; the bytes live in
        // their own string and outlast both.
        ZQPackContext context(zone);
        write(context);
        bytes = zqpack::packToBytes(context.toObject(zone));
    }
    msgpack_zone_free(zone);

    ZQPackedReader reader(bytes.data(), bytes.size());
    msgpack_object object;
    // On failure ASSERT_EQ returns from this function only, so `read` is skipped but the calling
    // test carries on.
    ASSERT_EQ(reader.next(object), ZQPackedReader::Result::kObject);
    ZQPackContext context;
    context.readMap(object);
    read(context);
}

void roundTripAttributes(ZQModel& from, ZQModel& to) {
    throughBytes([&](ZQPackContext& c) { from.packAttributes(c); }, [&](ZQPackContext& c) { to.unpackAttributes(c); });
}

}  // namespace zqtest
