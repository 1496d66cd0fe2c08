#include "Catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

namespace soapunits {

namespace {

const std::set<std::string> kBuiltins = {"string",  "int",      "long",    "double", "boolean",
                                         "anyType", "dateTime", "decimal", "unsignedByte"};
const std::set<std::string> kValueTypes = {"int", "long", "double", "boolean", "dateTime", "decimal", "unsignedByte"};

struct Line {
    int number = 0;
    bool indented = false;
    std::vector<std::string> words; // quoted words keep their quotes
};

[[noreturn]] void fail(const std::string &file, int line, const std::string &what)
{
    throw CatalogueError(file + ":" + std::to_string(line) + ": " + what);
}

std::vector<Line> lines(const std::string &file)
{
    std::ifstream in(file);
    if (!in)
        throw CatalogueError(file + ": cannot be read");
    std::vector<Line> out;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        Line l;
        l.number = number;
        l.indented = !text.empty() && (text[0] == ' ' || text[0] == '\t');
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
                ++i;
            if (i >= text.size() || text[i] == '#')
                break;
            size_t start = i;
            if (text[i] == '"') {
                size_t close = text.find('"', i + 1);
                if (close == std::string::npos)
                    fail(file, number, "unclosed quote");
                i = close + 1;
            } else {
                while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                    ++i;
            }
            l.words.push_back(text.substr(start, i - start));
        }
        if (!l.words.empty())
            out.push_back(std::move(l));
    }
    return out;
}

bool quoted(const std::string &w)
{
    return w.size() >= 2 && w.front() == '"' && w.back() == '"';
}

std::string unquote(const std::string &file, int line, const std::string &w)
{
    if (!quoted(w))
        fail(file, line, "expected a quoted text, found " + w);
    return w.substr(1, w.size() - 2);
}

// A namespace at words[i]: "path" | service | arrays | message | literal "text" | <base> "path".
Namespace readNamespace(const std::string &file, const Line &l, size_t &i)
{
    if (i >= l.words.size())
        fail(file, l.number, "a namespace is missing");
    const std::string &w = l.words[i++];
    if (quoted(w))
        return {"datacontract", unquote(file, l.number, w)};
    if (w != "service" && w != "arrays" && w != "message" && w != "literal" && w != "datacontract")
        fail(file, l.number, "unknown namespace " + w);
    Namespace ns{w, ""};
    if (i < l.words.size() && quoted(l.words[i]))
        ns.path = unquote(file, l.number, l.words[i++]);
    if (w == "literal" && ns.path.empty())
        fail(file, l.number, "a literal namespace needs its text");
    return ns;
}

} // namespace

std::string Namespace::text() const
{
    if (base == "datacontract")
        return "\"" + path + "\"";
    return path.empty() ? base : base + " \"" + path + "\"";
}

bool isBuiltin(const std::string &type)
{
    return kBuiltins.count(type) > 0;
}

const Type *Unit::find(const std::string &typeName) const
{
    for (const Type &t : types)
        if (t.name == typeName)
            return &t;
    return nullptr;
}

Unit readCatalogue(const std::string &file, const std::vector<Unit> &others)
{
    Unit unit;
    unit.file = file;
    const std::vector<Line> all = lines(file);
    Operation *op = nullptr;
    Type *type = nullptr;
    bool inInterface = false;
    for (const Line &l : all) {
        const std::vector<std::string> &w = l.words;
        if (l.indented) {
            if (inInterface) {
                Interface &itf = unit.iface;
                size_t i = 1;
                if (w[0] == "guid" && w.size() == 2)
                    itf.guid = w[1];
                else if (w[0] == "namespace")
                    itf.ns = readNamespace(file, l, i);
                else if (w[0] == "action")
                    itf.action = readNamespace(file, l, i);
                else if (w[0] == "style" && w.size() == 2 && (w[1] == "document" || w[1] == "rpc"))
                    itf.style = w[1];
                else if (w[0] == "result") {
                    itf.methodInfo = true;
                    itf.resultNs = readNamespace(file, l, i);
                } else if (w[0] == "register") {
                    for (; i < w.size(); ++i) {
                        const size_t eq = w[i].find('=');
                        if (eq == std::string::npos)
                            fail(file, l.number, "a rule is kind=flags: " + w[i]);
                        itf.rules[w[i].substr(0, eq)] = w[i].substr(eq + 1);
                    }
                } else
                    fail(file, l.number, "unknown line of the interface: " + w[0]);
                if (i < w.size() && w[0] != "guid" && w[0] != "style")
                    fail(file, l.number, "unexpected " + w[i]);
            } else if (op) {
                Param p;
                p.line = l.number;
                if (w.size() < 2)
                    fail(file, l.number, "a parameter is name and type");
                p.name = w[0];
                p.type = w[1];
                for (size_t i = 2; i < w.size(); ++i) {
                    if (w[i] == "register" && i + 1 < w.size())
                        p.reg = w[++i];
                    else if (w[i] == "inout" || w[i] == "out")
                        p.direction = w[i];
                    else
                        fail(file, l.number, "unknown mark of a parameter: " + w[i]);
                }
                op->params.push_back(p);
            } else if (type && type->kind == Type::Class) {
                Member m;
                m.line = l.number;
                if (w.size() < 2)
                    fail(file, l.number, "a member is name and type");
                m.name = w[0];
                m.type = w[1];
                for (size_t i = 2; i < w.size(); ++i) {
                    if (w[i] == "nillable" || w[i] == "required" || w[i] == "plain") {
                        if (!m.mark.empty())
                            fail(file, l.number, "two marks on one member");
                        m.mark = w[i];
                    } else if (w[i] == "items" && i + 1 < w.size()) {
                        m.items = unquote(file, l.number, w[++i]);
                    } else
                        fail(file, l.number, "unknown mark of a member: " + w[i]);
                }
                type->members.push_back(m);
                type->given = true;
            } else
                fail(file, l.number, "an indented line outside an interface, operation or class");
            continue;
        }
        inInterface = false;
        op = nullptr;
        type = nullptr;
        const std::string &what = w[0];
        if (what == "unit" && w.size() == 2) {
            unit.name = w[1];
        } else if (what == "interface" && w.size() == 2) {
            unit.iface.name = w[1];
            inInterface = true;
        } else if (what == "op" && (w.size() == 2 || w.size() == 3)) {
            unit.operations.push_back({w[1], w.size() == 3 ? w[2] : "", {}, l.number});
            op = &unit.operations.back();
        } else if (what == "step" && w.size() == 1) {
            ++unit.steps;
        } else if (what == "class" || what == "enum" || what == "array" || what == "simple") {
            if (w.size() < 2)
                fail(file, l.number, "a type needs its name");
            Type t;
            t.kind = what == "class"  ? Type::Class
                     : what == "enum" ? Type::Enumeration
                     : what == "simple" ? Type::Simple
                                        : Type::Array;
            t.name = w[1];
            t.line = l.number;
            t.step = unit.steps;
            bool hasNs = false;
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "element" && t.kind == Type::Class && i + 1 < w.size())
                    t.element = w[++i];
                else if (w[i] == "xml" && i + 1 < w.size())
                    t.xml = unquote(file, l.number, w[++i]);
                else if (w[i] == "ns") {
                    ++i;
                    t.ns = readNamespace(file, l, i);
                    hasNs = true;
                    --i;
                } else if (w[i] == "same" && i + 1 < w.size())
                    t.same = w[++i];
                else if (w[i] == "of" && (t.kind == Type::Array || t.kind == Type::Simple) && i + 1 < w.size())
                    t.of = w[++i];
                else if (w[i] == "items" && t.kind == Type::Array && i + 1 < w.size())
                    t.items = unquote(file, l.number, w[++i]);
                else if (w[i] == "values" && t.kind == Type::Enumeration) {
                    t.values.assign(w.begin() + i + 1, w.end());
                    t.given = true;
                    break;
                } else
                    fail(file, l.number, "unknown word of a type: " + w[i]);
            }
            if ((t.kind == Type::Array || t.kind == Type::Simple) && !t.of.empty())
                t.given = true;
            if (t.kind == Type::Simple && t.of != "string")
                fail(file, l.number, t.name + ": a simple type is \"of string\"");
            if (t.same.empty()) {
                if (t.xml.empty() || !hasNs)
                    fail(file, l.number, t.name + ": a type needs its XML name and namespace");
                if (t.kind == Type::Enumeration && t.values.empty())
                    fail(file, l.number, t.name + ": an enumeration needs its values");
                if (t.kind == Type::Array && (t.of.empty() || t.items.empty()))
                    fail(file, l.number, t.name + ": an array needs its item type and item name");
            }
            if (unit.steps == 0)
                fail(file, l.number, "types stand in steps: a \"step\" line comes first");
            unit.types.push_back(t);
            type = &unit.types.back();
        } else {
            fail(file, l.number, "unknown line: " + what);
        }
    }
    if (unit.name.empty() || unit.iface.name.empty())
        throw CatalogueError(file + ": a unit needs its name and its interface");

    // Copies of other units' types: the definition comes from there, member and item types
    // translated to this unit's types of the same XML name and namespace.
    auto xmlKey = [](const Unit &u, const std::string &typeName) -> std::string {
        if (isBuiltin(typeName))
            return typeName;
        const Type *t = u.find(typeName);
        if (!t)
            return "?" + typeName;
        return std::to_string(t->kind) + "|" + t->xml + "|" + t->ns.base + "|" + t->ns.path;
    };
    auto original = [&](const Type &t) -> std::pair<const Unit *, const Type *> {
        const size_t dot = t.same.find('.');
        if (dot == std::string::npos)
            fail(file, t.line, t.name + ": \"same\" names Unit.Type");
        const std::string u = t.same.substr(0, dot), n = t.same.substr(dot + 1);
        for (const Unit &o : others) {
            if (o.name != u)
                continue;
            const Type *ot = o.find(n);
            if (!ot)
                fail(file, t.line, t.name + ": unit " + u + " has no type " + n);
            return {&o, ot};
        }
        fail(file, t.line, t.name + ": no unit " + u + " was read before this one");
    };
    // First the identity of every copy (XML name and namespace), then the members, which name
    // other types of the unit by their identity.
    for (Type &t : unit.types) {
        if (t.same.empty())
            continue;
        auto [ou, ot] = original(t);
        if (ot->kind != t.kind)
            fail(file, t.line, t.name + ": not the same kind of type as " + t.same);
        if (t.xml.empty())
            t.xml = ot->xml;
        if (t.ns.base.empty())
            t.ns = ot->ns;
    }
    auto translate = [&](const Unit &from, const std::string &typeName, const Type &copy, int line) -> std::string {
        if (isBuiltin(typeName))
            return typeName;
        const std::string key = xmlKey(from, typeName);
        for (const Type &mine : unit.types)
            if (xmlKey(unit, mine.name) == key)
                return mine.name;
        const Type *ot = from.find(typeName);
        fail(file, line,
             copy.name + ": copy of " + copy.same + " needs a type \"" + (ot ? ot->xml : typeName) + "\" in " +
                 (ot ? ot->ns.text() : "?") + ", which this unit does not declare");
    };
    for (Type &t : unit.types) {
        if (t.same.empty())
            continue;
        auto [ou, ot] = original(t);
        const std::string claim = t.name + " is not identical to " + t.same + ": ";
        if (t.xml != ot->xml || !(t.ns == ot->ns))
            fail(file, t.line, claim + "XML name or namespace differs");
        if (t.kind == Type::Enumeration) {
            if (t.given && t.values != ot->values)
                fail(file, t.line, claim + "the values differ");
            t.values = ot->values;
        } else if (t.kind == Type::Array) {
            const std::string of = translate(*ou, ot->of, t, t.line);
            if (t.given && (t.of != of || t.items != ot->items))
                fail(file, t.line, claim + "the item type or item name differs");
            t.of = of;
            t.items = ot->items;
        } else {
            std::vector<Member> members;
            for (const Member &om : ot->members) {
                Member m = om;
                m.type = translate(*ou, om.type, t, t.line);
                m.line = t.line;
                members.push_back(m);
            }
            if (t.given) {
                if (t.members.size() != members.size())
                    fail(file, t.line, claim + "the number of members differs");
                for (size_t i = 0; i < members.size(); ++i) {
                    const Member &a = t.members[i], &b = members[i];
                    if (a.name != b.name || a.mark != b.mark || a.items != b.items ||
                        xmlKey(unit, a.type) != xmlKey(unit, b.type))
                        fail(file, a.line, claim + "member " + a.name + " differs from " + b.name);
                }
            }
            t.members = members;
        }
    }
    checkUnit(unit, others);
    return unit;
}

void checkUnit(const Unit &unit, const std::vector<Unit> &)
{
    const std::string &file = unit.file;
    std::set<std::string> names;
    std::map<std::string, std::string> qualified;
    auto claimName = [&](const std::string &n, int line) {
        if (!names.insert(n).second)
            fail(file, line, n + " is declared twice in the unit");
    };
    for (const Type &t : unit.types) {
        claimName(t.name, t.line);
        if (!t.element.empty())
            claimName(t.element, t.line);
        const std::string key = t.xml + " in " + t.ns.text();
        auto [it, fresh] = qualified.emplace(key, t.name);
        if (!fresh)
            fail(file, t.line, t.name + " and " + it->second + " are both registered as " + key);
    }
    // A type of the unit that a member, parameter or item names (never an element class).
    auto resolve = [&](const std::string &typeName, int line, const std::string &who) -> const Type * {
        if (isBuiltin(typeName))
            return nullptr;
        const Type *t = unit.find(typeName);
        if (!t)
            fail(file, line, who + " names " + typeName + ", which the unit does not declare");
        return t;
    };
    auto xmlOf = [&](const std::string &typeName, int line, const std::string &who) {
        const Type *t = resolve(typeName, line, who);
        return t ? t->xml : typeName;
    };
    for (const Type &t : unit.types) {
        if (t.kind == Type::Array) {
            if (t.of == "StreamBody" || (t.of == "unsignedByte" && t.name == "StreamBody"))
                continue;
            const std::string item = xmlOf(t.of, t.line, t.name);
            if (t.items != item)
                fail(file, t.line, t.name + ": items are named \"" + t.items + "\", the item type is \"" + item + "\"");
            const Type *it = resolve(t.of, t.line, t.name);
            if (it && it->kind == Type::Array)
                fail(file, t.line, t.name + ": an array of arrays");
        }
        if (t.kind != Type::Class)
            continue;
        std::set<std::string> memberNames;
        for (const Member &m : t.members) {
            const std::string who = t.name + "." + m.name;
            if (!memberNames.insert(m.name).second)
                fail(file, m.line, who + " is declared twice");
            if (m.name == t.name || m.name == t.element || m.name == "AValue")
                fail(file, m.line, who + ": a member may not bear this name");
            const Type *mt = resolve(m.type, m.line, who);
            const bool value = mt ? mt->kind == Type::Enumeration : kValueTypes.count(m.type) > 0;
            if (m.mark == "nillable" && !value)
                fail(file, m.line, who + ": only a value member is marked nillable");
            if (mt && mt->kind == Type::Array) {
                if (m.items.empty())
                    fail(file, m.line, who + ": an array member needs its item name");
                if (m.items != mt->items)
                    fail(file, m.line,
                         who + ": items \"" + m.items + "\", but " + mt->name + " holds \"" + mt->items + "\"");
            } else if (!m.items.empty()) {
                fail(file, m.line, who + ": items on a member that is no array");
            }
        }
    }
    std::set<std::string> ops;
    for (const Operation &op : unit.operations) {
        if (!ops.insert(op.name).second)
            fail(file, op.line, "operation " + op.name + " is declared twice");
        if (!op.result.empty())
            resolve(op.result, op.line, op.name);
        std::set<std::string> params;
        for (const Param &p : op.params) {
            if (!params.insert(p.name).second)
                fail(file, p.line, op.name + "." + p.name + " is declared twice");
            if (p.type != "StreamBody" || unit.find("StreamBody"))
                resolve(p.type, p.line, op.name + "." + p.name);
        }
    }
}

} // namespace soapunits
