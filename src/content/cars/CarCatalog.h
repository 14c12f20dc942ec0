#pragma once
// The cars of the game, read from assets/cars/catalog.json: shared by the
// menu (names, prices, stat bars, 3D models) and the gameplay scene (one
// drivable car per entry, in catalog order = the "CurrentPlayer" index).

#include "drive/CarTuning.h"
#include "engine/core/Color.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace content {

// A catalog that cannot be used: names the file, the JSON pointer and the fault.
class CarCatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class BodyStyle { Hatch, Sedan, Pickup, Sports, Van };

// Figures the menu shows as bars, each 0..100.
struct CarSpecs {
    int speed = 50;
    int handling = 50;
    int brakes = 50;
};

struct CarInfo {
    int index = 0;          // place in the catalog; the "CurrentPlayer" value
    std::string id;         // short stable name, e.g. "city"
    std::string name;       // shown in the menu
    int price = 0;          // in coins; car 0 is free
    std::string tuning;     // drive tuning file, relative to assets/cars/
    engine::Color body;     // main paint
    engine::Color accent;   // stripes, bumpers, roof
    BodyStyle style = BodyStyle::Hatch;
    CarSpecs specs;
    // False for a car whose tuning file cannot be used: the menu skips it.
    // The free car 0 is always offered (on the default tuning if need be).
    bool offered = true;
    std::string fault; // why its tuning could not be read ("" when it could)
};

class CarCatalog {
public:
    // The shipped catalog (assets/cars/catalog.json) with every car's
    // tuning, read once. A catalog that cannot be used is a notice for the
    // player and the built-in car stands in; a car whose tuning cannot be
    // used is a notice and is not offered (see loadTunings).
    static const CarCatalog& shipped();
    // One free car on the default tuning: what the game drives without a catalog.
    static CarCatalog builtIn();
    static CarCatalog readFile(const std::string& path);
    static CarCatalog parse(const std::string& text, const std::string& sourceName);

    const std::vector<CarInfo>& cars() const { return cars_; }
    int count() const { return static_cast<int>(cars_.size()); }
    // Throws std::out_of_range for an index outside the catalog.
    const CarInfo& at(int index) const;
    // Full path of the car's tuning file.
    std::string tuningPath(const CarInfo& car) const;
    // Reads every car's tuning file. A car whose file cannot be used is not
    // offered (car 0 drives on the default tuning instead); each such car is
    // a notice for the player.
    void loadTunings();
    // The car's tuning: the default one (named after the car) until loadTunings.
    const drive::CarTuning& tuning(int index) const;

private:
    std::string source_;    // the catalog file, named with a tuning it names that cannot be used
    std::string directory_; // folder of the catalog file: tuning paths are relative to it
    std::vector<CarInfo> cars_;
    std::vector<drive::CarTuning> tunings_; // by index
};

const char* bodyStyleName(BodyStyle style);

} // namespace content

// buildCarBody lives beside the catalog.
#include "content/cars/CarBody.h"
