#include "platform/qt/PrintModule.h"

#include "platform/Exception.h"
#include "platform/PrintRules.h"

#include <QCoreApplication>
#include <dlfcn.h>
#include <string>

namespace {

struct EntryPoints {
    decltype(&TessarelPrintImage) printImage;
    decltype(&TessarelSetUpPrinter) setUpPrinter;
};

template <class Function> Function Resolve(void* scope, const char* name) {
    return reinterpret_cast<Function>(dlsym(scope, name));
}

EntryPoints Find(void* scope) {
    return {Resolve<decltype(&TessarelPrintImage)>(scope, "TessarelPrintImage"),
            Resolve<decltype(&TessarelSetUpPrinter)>(scope, "TessarelSetUpPrinter")};
}

bool Complete(const EntryPoints& entries) {
    return entries.printImage && entries.setUpPrinter;
}

// The module's place is fixed relative to the program (TESSAREL_PRINT_MODULE), never
// looked up along a search path: neither the environment nor the working folder
// decides which code runs. A program linked with the module (the print tests, which
// set up its printer themselves) has its entry points already.
EntryPoints Load() {
    if (const EntryPoints linked = Find(RTLD_DEFAULT); Complete(linked)) {
        return linked;
    }
    const std::string path =
        QCoreApplication::applicationDirPath().toStdString() + "/" TESSAREL_PRINT_MODULE;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        throw Exception(std::string(print_rules::kCannotStart) + " " + dlerror());
    }
    const EntryPoints loaded = Find(module);
    if (!Complete(loaded)) {
        throw Exception(std::string(print_rules::kCannotStart) + " " + path);
    }
    // Stays loaded: the printer it made lives until the application object goes.
    return loaded;
}

const EntryPoints& Module() {
    static const EntryPoints entries = Load();
    return entries;
}

} // namespace

void PrintImage(const QImage& image) {
    Module().printImage(image);
}

bool SetUpPrinter(QWidget* window) {
    return Module().setUpPrinter(window);
}
