// soapunits: writes the C++ of generated SOAP units from their catalogues.
//
//   soapunits <output folder> <catalogue>...
//
// The catalogues are read in the order given (a unit may copy types of the units before it);
// for each unit U the tool writes U.h (enumerations, arrays, data and element classes, with
// setters and stored tests) and U.cpp (the type descriptions the serializer reads, the
// destructors, the operation table and the unit's initialization in registration order). A
// fault of a catalogue stops the tool with its file and line, so it fails the build.
#include "Catalogue.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

using namespace soapunits;

namespace {

// Besides the C++ keywords, the set holds names that common headers define as macros: Qt's
// signals, slots, emit, foreach and forever, the C library's NULL and EOF, and None, Bool, Status
// and Success from the X11 headers. An enumerator spelled like one of these would be rewritten by
// the preprocessor. The set is consulted for enumeration values, not for type or member names.
const std::set<std::string> kReserved = {
    "alignas",  "alignof",  "and",       "asm",      "auto",     "bool",      "break",    "case",   "catch",
    "char",     "class",    "const",     "continue", "default",  "delete",    "do",       "double", "else",
    "enum",     "explicit", "export",    "extern",   "false",    "float",     "for",      "friend", "goto",
    "if",       "inline",   "int",       "long",     "mutable",  "namespace", "new",      "not",    "operator",
    "or",       "private",  "protected", "public",   "register", "return",    "short",    "signed", "sizeof",
    "static",   "struct",   "switch",    "template", "this",     "throw",     "true",     "try",    "typedef",
    "typename", "union",    "unsigned",  "using",    "virtual",  "void",      "volatile", "while",  "xor",
    "signals",  "slots",    "emit",      "foreach",  "forever",  "TRUE",      "FALSE",    "NULL",   "EOF",
    "None",     "Bool",     "Status",    "Success"};

// A C++ identifier for an enumeration value: non-ASCII letters folded, reserved words suffixed.
std::string identifier(const std::string &wire)
{
    // Works byte by byte on UTF-8 text. ASCII bytes pass through unchanged, so in that range a
    // value has to use characters an identifier allows already.
    std::string out;
    for (size_t i = 0; i < wire.size(); ++i) {
        const unsigned char c = wire[i];
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        // Two-byte UTF-8 sequences of the Latin-1 letters.
        const unsigned char d = i + 1 < wire.size() ? wire[i + 1] : 0;
        // Joins the low five bits of the lead byte with the low six of the next. For C3 A9 this
        // gives (3 << 6) | 0x29 = 0xE9, and folded[0xE9 - 0xC0] = folded[41] is 'e'. The extra
        // increment below steps over the second byte, which would otherwise be read as a new lead
        // byte.
        const unsigned code = ((c & 0x1f) << 6) | (d & 0x3f);
        ++i;
        static const char *folded = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
        // The table has one entry for each code from 0xC0 to 0xFF, so the range test keeps the
        // index within 0 to 63. Codes outside that range become an underscore.
        out += code >= 0xc0 && code <= 0xff ? folded[code - 0xc0] : '_';
    }
    // Tested after folding, so a value that turns into a reserved word through folding is caught
    // too: "class" becomes class_. The spelling used on the wire is not affected, since source()
    // writes that from the catalogue text.
    if (kReserved.count(out))
        out += '_';
    return out;
}

// Quotes a text as a C++ string literal for the generated code. A quote or backslash gets a
// backslash before it, so a"b is written as "a\"b"; other bytes are copied as they are. Text that
// already contains quotes, such as the ArrayItemName records, must go through here once and no
// more.
std::string cstr(const std::string &s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Maps a catalogue base to the name of a setting that the generated code refers to, so the value
// is not fixed when the tool runs. Bases without a case here, "literal" among them, leave the
// whole namespace to the path.
std::string nsBase(const Namespace &ns)
{
    if (ns.base == "service")
        return "transport::ServiceNamespace";
    if (ns.base == "datacontract")
        return "transport::DataContractBase";
    if (ns.base == "arrays")
        return "transport::ArraysNamespace";
    if (ns.base == "message")
        return "transport::MessageNamespace";
    return "\"\"";
}

// Gives a braced pair of base and path, for example {transport::ServiceNamespace, "/Types"}. The
// callers place it inside a record's initialiser, pass it as an argument of extraInfo, or put
// XsNamespace in front of it, so it must stay a plain brace list without a type name.
std::string nsExpr(const Namespace &ns)
{
    return "{" + nsBase(ns) + ", " + cstr(ns.path) + "}";
}

// Turns one unit into the text of its header and its source. Both methods read the unit and leave
// it unchanged, and they share the helpers below, so the C++ types, flags and ownership chosen for
// the header agree with the tables and destructors in the source. A change to a helper therefore
// alters both files at once.
class Writer {
public:
    // Keeps a reference, not a copy, so the unit must outlive the writer and must not move in its
    // container meanwhile.
    explicit Writer(const Unit &unit) : u(unit) {}

    std::string header();
    std::string source();

private:
    const Type *type(const std::string &name) const { return u.find(name); }
    // Fully qualified from the global namespace, so that a member function with the same name as a
    // type does not hide the type inside a generated class.
    std::string q(const std::string &name) const { return "::" + u.name + "::" + name; }
    // An array of unsignedByte is treated as a block of bytes: it is held as a QByteArray, has the
    // kind Bytes as a member, and gets no item name records.
    bool isStream(const std::string &name) const
    {
        const Type *t = type(name);
        return t && t->kind == Type::Array && t->of == "unsignedByte";
    }

    // Built-in names are looked up first, then byte arrays, which have to be told apart before the
    // general array case. unsignedByte shares the kind Int with int, although cpp() holds it as
    // quint8.
    std::string kind(const std::string &typeName) const
    {
        static const std::map<std::string, std::string> builtin = {
            {"string", "String"},     {"int", "Int"},         {"long", "Long"},
            {"double", "Double"},     {"boolean", "Boolean"}, {"anyType", "AnyType"},
            {"dateTime", "DateTime"}, {"decimal", "Decimal"}, {"unsignedByte", "Int"}};
        auto it = builtin.find(typeName);
        if (it != builtin.end())
            return "XsKind::" + it->second;
        if (isStream(typeName))
            return "XsKind::Bytes";
        // The pointer is used without a test, so the name must be a built-in type or a type that
        // the unit declares. cpp() has the same precondition.
        const Type *t = type(typeName);
        return t->kind == Type::Class         ? "XsKind::Class"
               : t->kind == Type::Enumeration ? "XsKind::Enumeration"
                                              : "XsKind::Array";
    }

    // The C++ type a field, parameter or item of the catalogue type is held as.
    std::string cpp(const std::string &typeName) const
    {
        // dateTime and decimal are pointers here, which is why owned() and initialiser() list them
        // next to the classes. A type added to this table may need an entry in kind(),
        // byReference(), owned(), valueType() and initialiser() too.
        static const std::map<std::string, std::string> builtin = {{"string", "QString"},
                                                                   {"int", "int"},
                                                                   {"long", "qint64"},
                                                                   {"double", "double"},
                                                                   {"boolean", "bool"},
                                                                   {"anyType", "QVariant"},
                                                                   {"unsignedByte", "quint8"},
                                                                   {"dateTime", "platform::soap::XSDateTime *"},
                                                                   {"decimal", "platform::soap::XSDecimal *"}};
        auto it = builtin.find(typeName);
        if (it != builtin.end())
            return it->second;
        const Type *t = type(typeName);
        return t->kind == Type::Class ? q(typeName) + " *" : q(typeName);
    }

    // Tells which values the accessors pass as const references: strings, variants, arrays and
    // simple types. Numbers, enumerations and object pointers are passed by value.
    bool byReference(const std::string &typeName) const
    {
        if (typeName == "string" || typeName == "anyType")
            return true;
        const Type *t = type(typeName);
        return t && (t->kind == Type::Array || t->kind == Type::Simple);
    }

    // Decides whether the holder's destructor deletes the member. The header uses it to declare
    // the destructor and the source to write its body, so the two stay in step.
    bool owned(const std::string &typeName) const // an object the holder destroys
    {
        if (typeName == "dateTime" || typeName == "decimal")
            return true;
        const Type *t = type(typeName);
        return t && t->kind == Type::Class;
    }

    // True for an array whose items are classes of the unit: the list holds pointers, so the
    // destructor has to delete the items one by one before it clears the list.
    bool ownedArray(const std::string &typeName) const
    {
        const Type *t = type(typeName);
        if (!t || t->kind != Type::Array)
            return false;
        const Type *item = type(t->of);
        return item && item->kind == Type::Class;
    }

    // Computes a member's flags; the mark is tested before the type. An unmarked int gives 1, an
    // unmarked string gives 5, and an int marked "nillable" gives 5 as well. Bit 1 decides whether
    // the member has a _Specified field, so "required" (4) and "plain" (0) members have none.
    static int flags(const Member &m, bool valueType)
    {
        if (m.mark == "required")
            return 4;
        if (m.mark == "plain")
            return 0;
        if (m.mark == "nillable" || !valueType)
            return 5;
        return 1;
    }

    // Separates the types whose unmarked members get flags 1 from those that get 5. dateTime and
    // decimal count as values here although they are held as pointers, so this test must not be
    // used to decide on ownership or deletion.
    bool valueType(const std::string &typeName) const
    {
        static const std::set<std::string> values = {"int", "long", "double", "boolean", "dateTime", "decimal", "unsignedByte"};
        if (values.count(typeName))
            return true;
        const Type *t = type(typeName);
        return t && t->kind == Type::Enumeration;
    }

    // The text is appended directly to the field's name, hence the leading space in " = 0" and
    // none in "{}". Numbers, pointers and enumerations would be indeterminate without it; strings,
    // variants and lists have default constructors and need nothing.
    std::string initialiser(const std::string &typeName) const
    {
        if (typeName == "int" || typeName == "long" || typeName == "double" || typeName == "unsignedByte")
            return " = 0";
        if (typeName == "boolean")
            return " = false";
        if (typeName == "dateTime" || typeName == "decimal")
            return " = nullptr";
        const Type *t = type(typeName);
        if (t && t->kind == Type::Class)
            return " = nullptr";
        // Empty braces set the enumeration to zero, which is its first value, because the
        // enumerators are written without explicit numbers.
        if (t && t->kind == Type::Enumeration)
            return "{}";
        return "";
    }

    const Unit &u;
};

// The order of the sections follows what each one needs: enumerations and forward declarations of
// the classes come before the array aliases that name them, and the class definitions come last
// because their fields use the aliases.
std::string Writer::header()
{
    std::ostringstream h;
    h << "#pragma once\n"
      << "// Generated by soapunits from " << std::filesystem::path(u.file).filename().string()
      << ": change the catalogue, not this file.\n"
      << "#include \"soap/Message.h\"\n\n#include <QList>\n#include <QString>\n#include <QVariant>\n\n"
      << "namespace " << u.name << " {\n\n";
    for (const Type &t : u.types) {
        if (t.kind != Type::Enumeration)
            continue;
        h << "enum class " << t.name << " : int {";
        for (size_t i = 0; i < t.values.size(); ++i)
            h << (i ? ", " : " ") << identifier(t.values[i]);
        h << " };\n";
    }
    h << "\n";
    // A forward declaration is enough for the lists and fields, since they hold pointers to
    // classes. It also lets classes refer to each other regardless of their order in the
    // catalogue.
    for (const Type &t : u.types)
        if (t.kind == Type::Class)
            h << "class " << t.name << ";\n";
    h << "\n";
    for (const Type &t : u.types) {
        if (t.kind != Type::Array)
            continue;
        if (t.of == "unsignedByte")
            h << "using " << t.name << " = QByteArray;\n";
        else
            h << "using " << t.name << " = QList<" << cpp(t.of) << ">;\n";
    }
    // The constructor from QString is written out because inherited constructors do not include
    // the base's copy and move constructors. Without it an existing QString could not be turned
    // into the simple type.
    for (const Type &t : u.types)
        if (t.kind == Type::Simple)
            h << "\n// XML type \"" << t.xml << "\" in " << t.ns.text() << ": a text of its own type.\n"
              << "class " << t.name << " : public QString {\npublic:\n    using QString::QString;\n    " << t.name
              << "() = default;\n    " << t.name << "(const QString &text) : QString(text) {}\n};\n";
    for (const Type &t : u.types) {
        if (t.kind != Type::Class)
            continue;
        // A destructor is declared if at least one member is owned or is an array of owned
        // objects. source() defines one under the same two tests; if they differed, the generated
        // unit would fail to compile or link.
        bool destructor = false;
        for (const Member &m : t.members)
            destructor = destructor || owned(m.type) || ownedArray(m.type);
        h << "\n// XML type \"" << t.xml << "\" in " << t.ns.text() << ".\n";
        h << "class " << t.name << " : public platform::soap::XsObject {\npublic:\n";
        if (destructor)
            h << "    ~" << t.name << "() override;\n";
        h << "    const platform::soap::XsClass &xsClass() const override { return kXsClass; }\n"
          << "    static const platform::soap::XsClass kXsClass;\n";
        if (!t.members.empty())
            h << "    static const platform::soap::XsMember kMembers[];\n";
        for (const Member &m : t.members) {
            const std::string ct = cpp(m.type);
            // Pointer types already end in an asterisk and take no space before the name, while
            // the others need one: "int " + "AValue", but "::U::T *" + "AValue".
            const std::string arg = byReference(m.type) ? "const " + ct + " &" : ct + (ct.back() == '*' ? "" : " ");
            const std::string ret = byReference(m.type) ? "const " + ct + " &" : ct + (ct.back() == '*' ? "" : " ");
            // For an optional member the setter also records that a value was given. Assigning 0
            // to an optional int thus differs from never setting it: the field reads 0 in both
            // cases, but _Specified is true only after the setter ran.
            const bool optional = flags(m, valueType(m.type)) & 1;
            h << "    " << ret << m.name << "() const { return F" << m.name << "; }\n";
            h << "    void Set" << m.name << "(" << arg << "AValue)\n    {\n        F" << m.name << " = AValue;\n";
            if (optional)
                h << "        F" << m.name << "_Specified = true;\n";
            h << "    }\n";
            if (optional)
                h << "    bool " << m.name << "_Specified() const { return F" << m.name << "_Specified; }\n";
        }
        // The fields are private, yet the member tables in the source take their addresses. That
        // works because kMembers is a static member of the class, and its initialiser has the
        // access rights of the class.
        if (!t.members.empty())
            h << "\nprivate:\n";
        for (const Member &m : t.members) {
            const std::string ct = cpp(m.type);
            h << "    " << ct << (ct.back() == '*' ? "" : " ") << "F" << m.name << initialiser(m.type) << ";\n";
            if (flags(m, valueType(m.type)) & 1)
                h << "    bool F" << m.name << "_Specified = false;\n";
        }
        h << "};\n";
        // The element class adds nothing to its base but a C++ type of its own, which lets
        // source() give it a separate description and registration.
        if (!t.element.empty())
            h << "class " << t.element << " : public " << t.name << " {};\n";
    }
    // The extern declaration gives kUnit external linkage; a const object at namespace scope would
    // otherwise be local to the generated source file.
    h << "\n// The unit's interface, types and registration.\nextern const platform::soap::XsUnit kUnit;\n"
      << "void Initialization();\nvoid Finalization();\n\n} // namespace " << u.name << "\n";
    return h.str();
}

// Writes the descriptions first, then the destructors, operations and registration functions, and
// kUnit last, because it refers to the tables before it. The records are constinit, so they are
// filled in before any dynamic initialisation runs and may hold each other's addresses.
std::string Writer::source()
{
    std::ostringstream s;
    s << "// Generated by soapunits from " << std::filesystem::path(u.file).filename().string()
      << ": change the catalogue, not this file.\n"
      << "#include \"" << u.name << ".h\"\n\n#include \"Namespaces.h\"\n#include \"soap/Registry.h\"\n\n"
      << "#include <utility>\n\n"
      << "using namespace platform::soap;\n\n"
      << "#define ZORVA_OPTIONAL(C, M) &xs::Field<C, &C::F##M, &C::Set##M, &C::F##M##_Specified>::get, \\\n"
      << "    &xs::Field<C, &C::F##M, &C::Set##M, &C::F##M##_Specified>::set, \\\n"
      << "    &xs::Field<C, &C::F##M, &C::Set##M, &C::F##M##_Specified>::specified\n"
      << "#define ZORVA_DIRECT(C, M) &xs::Field<C, &C::F##M, nullptr, nullptr>::get, \\\n"
      << "    &xs::Field<C, &C::F##M, nullptr, nullptr>::set, nullptr\n\n"
      << "namespace " << u.name << " {\n\nnamespace {\n\n";
    // Enumerations and arrays.
    for (const Type &t : u.types) {
        if (t.kind != Type::Enumeration)
            continue;
        // The values keep their wire spelling and the order of the enum class in the header, so an
        // enumerator's number is the index of its text here. Reordering one without the other
        // would send wrong values.
        s << "constexpr const char *k" << t.name << "Values[] = {";
        for (size_t i = 0; i < t.values.size(); ++i)
            s << (i ? ", " : "") << cstr(t.values[i]);
        s << "};\n";
        s << "constinit const XsEnum kEnum" << t.name << " = {" << cstr(t.name) << ", " << cstr(t.xml) << ", "
          << nsExpr(t.ns) << ", k" << t.name << "Values, " << t.values.size() << "};\n";
    }
    for (const Type &t : u.types)
        if (t.kind == Type::Simple)
            s << "constinit const XsSimple kSimple" << t.name << " = {" << cstr(t.name) << ", " << cstr(t.xml) << ", "
              << nsExpr(t.ns) << ", XsKind::String};\n";
    for (const Type &t : u.types) {
        if (t.kind != Type::Array)
            continue;
        // Null when the items are of a built-in type; the record then has nullptr for both the
        // class and the enumeration of its items.
        const Type *item = type(t.of);
        s << "constinit const XsArray kArray" << t.name << " = {" << cstr(t.name) << ", " << cstr(t.xml) << ", "
          << nsExpr(t.ns) << ", " << (t.of == "unsignedByte" ? "XsKind::Int" : kind(t.of)) << ", "
          << (item && item->kind == Type::Class ? "&" + q(t.of) + "::kXsClass" : "nullptr") << ", "
          << (item && item->kind == Type::Enumeration ? "&kEnum" + t.of : "nullptr") << ", " << cstr(t.items) << "};\n";
    }
    // The unnamed namespace has to close here: static members of a class can be defined only in a
    // namespace that encloses the class, and the classes belong to the unit's namespace.
    s << "\n} // namespace\n\n";
    // Member tables and class descriptions; the element classes' descriptions after them.
    for (const Type &t : u.types) {
        if (t.kind != Type::Class)
            continue;
        // A class without members gets no table, as C++ has no empty arrays. The header then
        // leaves out the declaration, and the class description holds nullptr and a count of 0.
        if (!t.members.empty()) {
            s << "constinit const XsMember " << t.name << "::kMembers[] = {\n";
            for (const Member &m : t.members) {
                const Type *mt = type(m.type);
                const int f = flags(m, valueType(m.type));
                s << "    {" << cstr(m.name) << ", " << kind(m.type) << ", " << f << ", "
                  << (mt && mt->kind == Type::Class ? "&" + q(m.type) + "::kXsClass" : "nullptr") << ", "
                  << (mt && mt->kind == Type::Enumeration ? "&kEnum" + m.type : "nullptr") << ", "
                  << (mt && mt->kind == Type::Array ? "&kArray" + m.type : "nullptr") << ", "
                  << (f & 1 ? "ZORVA_OPTIONAL(" : "ZORVA_DIRECT(") << t.name << ", " << m.name << ")},\n";
            }
            s << "};\n";
        }
        s << "constinit const XsClass " << t.name << "::kXsClass = {" << cstr(t.name) << ", " << cstr(t.xml) << ", "
          << nsExpr(t.ns) << ", " << (t.members.empty() ? "nullptr" : t.name + "::kMembers") << ", " << t.members.size()
          << ", &xs::create<" << t.name << ">, nullptr};\n";
    }
    s << "\nnamespace {\n\n";
    // An element class shares the member table and XML name of its class. Its description differs
    // in the C++ name, in the function that creates it, and in the last field, which points to the
    // description of the base class.
    for (const Type &t : u.types)
        if (t.kind == Type::Class && !t.element.empty())
            s << "constinit const XsClass kElement" << t.element << " = {" << cstr(t.element) << ", " << cstr(t.xml)
              << ", " << nsExpr(t.ns) << ", " << (t.members.empty() ? "nullptr" : t.name + "::kMembers") << ", "
              << t.members.size() << ", &xs::create<" << t.element << ">, &" << t.name << "::kXsClass};\n";
    s << "\n} // namespace\n\n";
    // Destructors: arrays of objects first, then object members, each in declared order.
    for (const Type &t : u.types) {
        if (t.kind != Type::Class)
            continue;
        // The body is collected first, so that a destructor is defined just when there is
        // something to delete, as the header declares it. In the generated code each pointer is
        // set to null before its object is deleted.
        std::ostringstream body;
        for (const Member &m : t.members)
            if (ownedArray(m.type))
                body << "    for (auto &item : F" << m.name << ")\n        delete std::exchange(item, nullptr);\n"
                     << "    F" << m.name << ".clear();\n";
        for (const Member &m : t.members)
            if (owned(m.type))
                body << "    delete std::exchange(F" << m.name << ", nullptr);\n";
        if (!body.str().empty())
            s << t.name << "::~" << t.name << "()\n{\n" << body.str() << "}\n\n";
    }
    // Operations.
    s << "namespace {\n\n";
    // The tables are numbered by the operation's position and not by a running count. If operation
    // 1 of three has no parameters, the tables are kParams0 and kParams2, and the operation table
    // below finds them by the same index.
    for (size_t i = 0; i < u.operations.size(); ++i) {
        const Operation &op = u.operations[i];
        if (op.params.empty())
            continue;
        s << "constexpr XsParam kParams" << i << "[] = {";
        for (const Param &p : op.params) {
            const Type *pt = type(p.type);
            s << "\n    {" << cstr(p.name) << ", " << cstr(p.type) << ", " << kind(p.type) << ", "
              << (pt && pt->kind == Type::Enumeration ? "&kEnum" + p.type : "nullptr") << ", "
              << (p.direction == "inout" ? 1
                  : p.direction == "out" ? 2
                                         : 0)
              << "},";
        }
        s << "};\n";
    }
    s << "constinit const XsOperation kOperations[] = {\n";
    for (size_t i = 0; i < u.operations.size(); ++i) {
        const Operation &op = u.operations[i];
        // A procedure has no result type to look up, so its entry holds a null class, and
        // XsKind::String fills the kind because kind() needs a declared type.
        const Type *rt = op.result.empty() ? nullptr : type(op.result);
        s << "    {" << cstr(op.name) << ", " << (op.params.empty() ? "nullptr" : "kParams" + std::to_string(i)) << ", "
          << op.params.size() << ", " << cstr(op.result) << ", "
          << (op.result.empty() ? "XsKind::String" : kind(op.result)) << ", "
          << (rt && rt->kind == Type::Class ? "&" + q(op.result) + "::kXsClass" : "nullptr") << "},\n";
    }
    s << "};\n\n";
    // The registered types in order, for the unit's description.
    int propNames = 0;
    // Guarded because an array cannot be empty; kUnit then takes nullptr and 0 in place of the
    // table and its size.
    if (!u.types.empty())
        s << "constinit const XsUnitType kTypes[] = {\n";
    for (const Type &t : u.types) {
        if (t.kind == Type::Class) {
            s << "    {XsKind::Class, &" << t.name << "::kXsClass},\n";
            // The element class follows its class directly, in the same order as the two
            // registration calls in the type steps.
            if (!t.element.empty())
                s << "    {XsKind::Class, &kElement" << t.element << "},\n";
            // Counts the members that get a RegisterExternalPropName call, which are arrays other
            // than byte arrays. The total goes into kUnit, so this test must stay the same as the
            // one in the registration step.
            for (const Member &m : t.members)
                propNames += type(m.type) && type(m.type)->kind == Type::Array && !isStream(m.type);
        } else if (t.kind == Type::Enumeration) {
            s << "    {XsKind::Enumeration, &kEnum" << t.name << "},\n";
        } else if (t.kind == Type::Simple) {
            s << "    {XsKind::String, &kSimple" << t.name << "},\n";
        } else {
            s << "    {XsKind::Array, &kArray" << t.name << "},\n";
        }
    }
    if (!u.types.empty())
        s << "};\n";
    s << "\n// The records of a parameter: its namespace and, for an array, its item element name.\n"
      << "[[maybe_unused]] QString extraInfo(const XsNamespace &ns, const char *itemName = nullptr)\n{\n"
      << "    QString out = QStringLiteral(\"[Namespace=\\\"\") + ns.resolve() + u'\"';\n"
      << "    if (itemName)\n        out += QStringLiteral(\", ArrayItemName=\\\"\") + QLatin1String(itemName) + u'\"';\n"
      << "    return out + u']';\n}\n\n";
    // The counter starts at 0 and goes down with each Initialization and up with each
    // Finalization. The first call finds 0, leaves -1 and runs the body; a second finds -1 and
    // returns, leaving -2. After two finalizations it is 0 again, and the next Initialization
    // registers anew.
    s << "int g_initializations = 0;\n\n";
    // Type registration steps.
    for (int step = 1; step <= u.steps; ++step) {
        s << "void types" << step << "(RemotableTypeRegistry &types)\n{\n";
        for (const Type &t : u.types) {
            if (t.step != step)
                continue;
            if (t.kind == Type::Class) {
                // The XML name is passed just when it differs from the C++ name; otherwise an
                // empty QString stands in its place. The other type registrations below do the
                // same.
                s << "    types.RegisterXSClass(" << t.name << "::kXsClass, " << t.name
                  << "::kXsClass.ns.resolve(), QStringLiteral(" << cstr(t.name) << "), "
                  << (t.xml == t.name ? "QString()" : "QStringLiteral(" + cstr(t.xml) + ")") << ");\n";
                for (const Member &m : t.members) {
                    const Type *mt = type(m.type);
                    // Uses the item name of the member, not of the array type. A member Lines with
                    // the item name Line is registered with [ArrayItemName="Line"].
                    if (mt && mt->kind == Type::Array && !isStream(m.type))
                        s << "    types.RegisterExternalPropName(" << t.name << "::kXsClass, QStringLiteral("
                          << cstr(m.name) << "), QStringLiteral(" << cstr("[ArrayItemName=\"" + m.items + "\"]")
                          << "));\n";
                }
                if (!t.element.empty())
                    s << "    types.RegisterXSClass(kElement" << t.element << ", kElement" << t.element
                      << ".ns.resolve(), QStringLiteral(" << cstr(t.element) << "), "
                      << (t.xml == t.element ? "QString()" : "QStringLiteral(" + cstr(t.xml) + ")") << ");\n";
            } else {
                // The prefixes must match the record names written above for enumerations, simple
                // types and arrays.
                const std::string d =
                    (t.kind == Type::Enumeration ? "kEnum" : t.kind == Type::Simple ? "kSimple" : "kArray") + t.name;
                s << "    types.RegisterXSInfo(" << d << ", " << d << ".ns.resolve(), QStringLiteral(" << cstr(t.name)
                  << "), " << (t.xml == t.name ? "QString()" : "QStringLiteral(" + cstr(t.xml) + ")") << ");\n";
            }
        }
        s << "}\n\n";
    }
    // Operation records.
    const Interface &itf = u.iface;
    // Both parameters are marked maybe_unused because the function is written even when its body
    // stays empty, which is the case for an interface without methodInfo.
    s << "void operations([[maybe_unused]] InvokableRegistry &invokable, [[maybe_unused]] const QString &itf)\n{\n";
    if (itf.methodInfo) {
        for (const Operation &op : u.operations) {
            const std::string on = "QStringLiteral(" + cstr(op.name) + ")";
            s << "    invokable.RegisterMethodInfo(itf, " << on << ", QString(), QStringLiteral("
              << cstr("[ReturnName=\"" + op.name + "Result\"]") << "), 5);\n";
            for (const Param &p : op.params) {
                const Type *pt = type(p.type);
                // The key for the interface's rules: a type of the unit is looked up by its
                // category, with byte arrays under "stream", and a built-in type under its own
                // name, such as "string".
                std::string k = pt ? (pt->kind == Type::Class         ? "class"
                                      : pt->kind == Type::Enumeration ? "enum"
                                      : isStream(p.type)              ? "stream"
                                                                      : "array")
                                   : p.type;
                // The parameter's own setting wins over the rules. If it is empty and no rule
                // covers the kind, the result is "-" and no record is written. Otherwise the text
                // goes into the generated call as the flags argument unchanged, so it must be a
                // valid C++ expression.
                std::string reg = p.reg;
                if (reg.empty()) {
                    auto it = itf.rules.find(k);
                    reg = it == itf.rules.end() ? "-" : it->second;
                }
                if (reg == "-")
                    continue;
                std::string extra = "QString()";
                // Built-in types carry no namespace and keep the empty QString. Byte arrays take
                // the second branch, since they have a namespace but no item elements to name.
                if (pt && pt->kind == Type::Array && !isStream(p.type))
                    extra = "extraInfo(" + nsExpr(pt->ns) + ", " + cstr(pt->items) + ")";
                else if (pt)
                    extra = "extraInfo(" + nsExpr(pt->ns) + ")";
                s << "    invokable.RegisterParamInfo(itf, " << on << ", QStringLiteral(" << cstr(p.name)
                  << "), QString(), " << extra << ", " << reg << ");\n";
            }
            // Written for each operation, procedures included. The namespace comes from the
            // interface's resultNs and not from the type of the result.
            s << "    invokable.RegisterParamInfo(itf, " << on << ", QStringLiteral(" << cstr(op.name + "Result")
              << "), QString(), extraInfo(" << nsExpr(itf.resultNs) << "), 4);\n";
        }
    }
    s << "}\n\n} // namespace\n\n";
    // The unit's initialization and finalization.
    s << "void Initialization()\n{\n"
      << "    // Once per load: the body runs when the counter was zero.\n"
      << "    if (g_initializations-- != 0)\n        return;\n"
      << "    auto &invokable = InvokableRegistry::instance();\n"
      << "    const QString itf = QStringLiteral(" << cstr(itf.name) << ");\n"
      << "    invokable.RegisterInterface(itf, QStringLiteral(" << cstr(itf.guid) << "), XsNamespace" << nsExpr(itf.ns)
      << ".resolve(), QStringLiteral(\"utf-8\"), operationsOf(kOperations, " << u.operations.size() << "));\n"
      << "    invokable.RegisterDefaultSOAPAction(itf, XsNamespace" << nsExpr(itf.action) << ".resolve());\n";
    // A style other than "document" writes no call, which leaves the registry at its own default.
    if (itf.style == "document")
        s << "    invokable.RegisterInvokeOptions(itf, Style::Document);\n";
    s << "    operations(invokable, itf);\n";
    // Without steps there are no type functions to call, and the variable would be unused in the
    // generated code.
    if (u.steps > 0)
        s << "    auto &types = RemotableTypeRegistry::instance();\n";
    for (int step = 1; step <= u.steps; ++step)
        s << "    types" << step << "(types);\n";
    s << "}\n\nvoid Finalization()\n{\n    // Nothing is unregistered: the registries go with the library.\n"
      << "    ++g_initializations;\n}\n\n";
    // The pointer and the count of the types come from one expression, so they are either both set
    // or both empty. The address of Finalization is stored here too, so both functions can be
    // reached through the unit's description.
    s << "constinit const XsUnit kUnit = {" << cstr(u.name) << ", " << cstr(itf.name) << ", kOperations, "
      << u.operations.size() << ", "
      << (u.types.empty() ? "nullptr, 0" : "kTypes, static_cast<int>(std::size(kTypes))") << ", " << propNames << ", &Initialization, &Finalization};\n\n} // namespace "
      << u.name << "\n";
    return s.str();
}

// Writes the file only when its text changed, so an unchanged unit is not rebuilt.
void write(const std::filesystem::path &path, const std::string &text)
{
    // Read and written in binary mode, so no line ending is translated and the comparison is exact
    // to the byte.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text)
            return;
    }
    // Opening the stream empties an existing file, so this must come after the comparison above. A
    // failed opening also sets the stream's error state, and the test below reports it with the
    // path.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw CatalogueError(path.string() + ": cannot be written");
}

} // namespace

int main(int argc, char **argv)
{
    // Wrong usage ends with 2 and a fault during the work with 1, so a build script can tell them
    // apart.
    if (argc < 3) {
        std::cerr << "usage: soapunits <output folder> <catalogue>...\n";
        return 2;
    }
    try {
        const std::filesystem::path out(argv[1]);
        std::filesystem::create_directories(out);
        // All catalogues are read before the first unit is written, so a fault in the last one
        // leaves the generated files of the others as they were.
        std::vector<Unit> units;
        // The argument is evaluated before push_back changes the vector, so each catalogue sees
        // exactly the units read before it. The order on the command line therefore matters for
        // units that copy types.
        for (int i = 2; i < argc; ++i)
            units.push_back(readCatalogue(argv[i], units));
        for (const Unit &u : units) {
            // The vector no longer grows at this point, so the reference that the writer keeps
            // stays valid.
            Writer w(u);
            write(out / (u.name + ".h"), w.header());
            write(out / (u.name + ".cpp"), w.source());
        }
    } catch (const std::exception &e) {
        std::cerr << "soapunits: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
