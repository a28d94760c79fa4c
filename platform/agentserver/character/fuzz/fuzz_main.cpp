// libFuzzer entry point for the character reader (built with -DKORVELLO_FUZZ=ON and clang).
#include "fuzzcharacter.h"

#include <QGuiApplication>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    agentchar::fuzzCharacterInput(data, size);
    return 0;
}
