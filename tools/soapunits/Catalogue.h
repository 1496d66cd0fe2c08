#pragma once
// The catalogue of one generated SOAP unit: its interface with the operations and their
// registration rules, and its types (classes, enumerations, arrays) in registration order. Read
// from the unit's declarative text (format in docs/architecture.md, "Generated SOAP units") and
// checked before any code is written; the unit tests read the same catalogue to compare the
// registries with it.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace soapunits {

// A fault of the catalogue text or of what it declares, with the file and line.
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A namespace: one of the settings (service, datacontract, arrays, message) followed by a path,
// or a namespace as it stands (literal).
struct Namespace {
    std::string base; // "service", "datacontract", "arrays", "message" or "literal"
    std::string path;
    bool operator==(const Namespace &) const = default;
    std::string text() const; // as written in the catalogue
};

struct Member {
    std::string name;
    std::string type;  // a built-in type or a type of the unit
    std::string mark;  // "", "nillable", "required" or "plain"
    std::string items; // array members: the item element name
    int line = 0;
};

struct Type {
    enum Kind { Class, Enumeration, Array, Simple }; // Simple: a distinct type of a built-in one
    Kind kind = Class;
    std::string name;
    std::string element; // classes: the element class (empty for a type without one)
    std::string xml;
    Namespace ns;
    std::vector<Member> members;     // classes
    std::vector<std::string> values; // enumerations
    std::string of;                  // arrays: the item type; simple types: the built-in type
    std::string items;               // arrays: the item element name
    // A copy of a type of another unit: "Unit.Name". Its definition is taken from there (or, when
    // the catalogue gives it too, checked against it).
    std::string same;
    bool given = false; // the definition is written here (not only taken from `same`)
    int step = 0;
    int line = 0;
};

struct Param {
    std::string name;
    std::string type;
    std::string reg;       // "" by the interface's rules, "-" unregistered, else the flags
    std::string direction; // "", "inout" or "out"
    int line = 0;
};

struct Operation {
    std::string name;
    std::string result; // empty: a procedure
    std::vector<Param> params;
    int line = 0;
};

struct Interface {
    std::string name;
    std::string guid;
    Namespace ns;
    Namespace action;                         // the SOAP action pattern: base and text
    std::string style;                        // "document" or "rpc"
    bool methodInfo = false;                  // every operation gets its method and result records
    Namespace resultNs;                       // the result parameter's namespace
    std::map<std::string, std::string> rules; // kind -> flags of a parameter record
};

struct Unit {
    std::string name;
    std::string file;
    Interface iface;
    std::vector<Operation> operations;
    std::vector<Type> types;
    int steps = 0;

    const Type *find(const std::string &name) const;
};

bool isBuiltin(const std::string &type);

// Reads a catalogue; `others` are the units already read, for the copies it names.
Unit readCatalogue(const std::string &file, const std::vector<Unit> &others);

// The checks of a read unit: every type named is declared once, names and qualified XML names
// are unique (a class and its element class excepted), item names are those of the item types,
// copies are identical to their originals. Raises CatalogueError.
void checkUnit(const Unit &unit, const std::vector<Unit> &others);

} // namespace soapunits
