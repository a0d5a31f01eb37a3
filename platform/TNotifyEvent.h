#pragma once

#include <QObject>
#include <functional>

// Every control of this layer is a QObject; a handler receives the control
// whose event fired.
using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
