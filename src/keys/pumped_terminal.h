// A terminal whose keys come through the pump: the key operations every
// backend shares. Each that blocks first sends what the game wrote (a frame
// reaches the screen before the game waits or sleeps), then hands over to
// the pump. A backend supplies its output, `flush`, and the keys' Source.
#pragma once

#include "console/terminal.h"
#include "keys/keyboard.h"
#include "keys/pump.h"

namespace kf::keys {

class PumpedTerminal : public Terminal, protected Source {
  public:
    void wait_key() override {
        flush();
        pump_.wait_key();
    }
    bool key_down(int virtual_key) override { return pump_.key_down(virtual_key); }
    void forget_presses() override { pump_.forget_presses(); }
    bool keys_exact() override { return pump_.exact(); }
    void sleep_until(Clock::time_point deadline) override {
        flush();
        pump_.sleep_until(deadline);
    }

  protected:
    // Sends what the game wrote to the device.
    virtual void flush() = 0;

    // What the backend's keys tell; it sets the kind of source once known.
    Keyboard keyboard_{Reports::releases};
    Pump pump_{*this, keyboard_};
};

}  // namespace kf::keys
