/*
 * Converts between a Document of named members and data contract XML. Read checks the root, then
 * turns each member element into nil, text or a list of items; Write does the reverse, with
 * members sorted by name. Elements are matched by namespace and local name, so the prefixes in the
 * input may be any that are declared. Input that breaks the expected shape raises
 * DataContractError.
 */
#include "game/data/DataContract.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include <pugixml.hpp>

namespace datacontract {
namespace {
// Write declares this prefix on each list member; it must differ from "i", which the root binds to
// the instance namespace.
constexpr const char* kItemPrefix = "a";

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
  return s;
}

// "a:string" gives "a"; a name without a colon gives an empty prefix.
std::string_view PrefixOf(std::string_view qname) {
  const size_t c = qname.find(':');
  return c == std::string_view::npos ? std::string_view() : qname.substr(0, c);
}

std::string_view LocalOf(std::string_view qname) {
  const size_t c = qname.find(':');
  return c == std::string_view::npos ? qname : qname.substr(c + 1);
}

// The namespace a prefix is bound to at this element (in-scope declarations).
std::string ResolvePrefix(pugi::xml_node at, std::string_view prefix) {
  // The xml prefix is bound by the XML standard and needs no declaration.
  if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  const std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  // The search goes from the element outwards, so the nearest declaration wins, and it stops at
  // the document node.
  for (pugi::xml_node n = at; n && n.type() == pugi::node_element; n = n.parent())
    if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
  // Without a default namespace an unprefixed name is simply in none, while an undeclared prefix
  // is an error.
  if (prefix.empty()) return {};
  throw DataContractError("XML prefix '" + std::string(prefix) + "' is not declared");
}

std::string NamespaceOf(pugi::xml_node e) { return ResolvePrefix(e, PrefixOf(e.name())); }

bool IsNil(pugi::xml_node e) {
  for (pugi::xml_attribute a : e.attributes()) {
    const std::string_view name = a.name();
    const std::string_view prefix = PrefixOf(name);
    // Unprefixed attributes belong to no namespace, and a declaration such as xmlns:nil is not a
    // nil mark. Testing the local name before resolving means that an undeclared prefix on some
    // other attribute does not throw here.
    if (prefix.empty() || prefix == "xmlns" || LocalOf(name) != "nil") continue;
    if (ResolvePrefix(e, prefix) != kInstanceNamespace) continue;
    const std::string_view v = Trim(a.value());
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    throw DataContractError("nil attribute is not a boolean");
  }
  return false;
}

// Text of an element that holds no elements; false when it holds elements.
bool TextOf(pugi::xml_node e, std::string& out, bool& hasElements) {
  out.clear();
  hasElements = false;
  for (pugi::xml_node c : e.children()) {
    switch (c.type()) {
      case pugi::node_pcdata:
      // Pieces are joined, so "ab" followed by a CDATA section holding "<c" reads as "ab<c".
      case pugi::node_cdata: out += c.value(); break;
      case pugi::node_element: hasElements = true; break;
      default: break;  // comments, processing instructions
    }
  }
  return !hasElements;
}

// Whitespace between elements is only layout and is let through.
void RequireNoText(pugi::xml_node e, const std::string& where) {
  for (pugi::xml_node c : e.children())
    if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !Trim(c.value()).empty())
      throw DataContractError(where + " mixes text and elements");
}

// An item is either plain text or one level of child elements. An item with Key "k" and Value "v"
// gets the children {Key, k} and {Value, v}; elements inside those are refused.
Item ReadItem(pugi::xml_node e, const std::string& member) {
  if (NamespaceOf(e) != kArraysNamespace)
    throw DataContractError("member " + member + " holds an item outside the arrays namespace");
  Item it;
  it.name = std::string(LocalOf(e.name()));
  it.nil = IsNil(e);
  bool hasElements = false;
  if (TextOf(e, it.text, hasElements)) return it;
  RequireNoText(e, "item of " + member);
  // Drops any whitespace that TextOf gathered between the child elements.
  it.text.clear();
  for (pugi::xml_node c : e.children()) {
    if (c.type() != pugi::node_element) continue;
    std::string text;
    bool nested = false;
    if (!TextOf(c, text, nested)) throw DataContractError("member " + member + " nests too deep");
    it.children.emplace_back(std::string(LocalOf(c.name())), std::move(text));
  }
  return it;
}

// Empty text adds no node; the bare element reads back as empty text, which stays distinct from
// nil.
void WriteText(pugi::xml_node e, const std::string& text) {
  if (!text.empty()) e.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// pugixml stores C strings; a NUL inside a value would cut it silently.
void RequireNoNul(const std::string& s, const std::string& member) {
  if (s.find('\0') != std::string::npos) throw DataContractError("member " + member + " holds a NUL character");
}
}  // namespace

// Both bounds are inclusive and surrounding whitespace is ignored. With the range 0 to 255, " +42
// " gives 42, "300" is out of range, and "12x" and "+-5" are not integers.
int64_t ParseInteger(std::string_view text, int64_t min, int64_t max) {
  std::string_view t = Trim(text);
  const bool plus = !t.empty() && t.front() == '+';
  // std::from_chars does not accept a leading plus, so it is removed first.
  if (plus) t.remove_prefix(1);
  int64_t v = 0;
  if (t.empty() || (t.front() == '-' && plus) || (t.front() != '-' && (t.front() < '0' || t.front() > '9')))
    throw DataContractError("'" + std::string(text.substr(0, 40)) + "' is not an integer");
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && (v < min || v > max)))
    throw DataContractError("'" + std::string(text.substr(0, 40)) + "' is out of range");
  // Parsing stops at the first character that does not fit, so the end position shows whether
  // anything was left over.
  if (ec != std::errc() || p != t.data() + t.size())
    throw DataContractError("'" + std::string(text.substr(0, 40)) + "' is not an integer");
  return v;
}

std::string Write(const Document& doc) {
  pugi::xml_document x;
  pugi::xml_node root = x.append_child(doc.root.c_str());
  root.append_attribute("xmlns") = std::string(kNamespace).c_str();
  root.append_attribute("xmlns:i") = std::string(kInstanceNamespace).c_str();
  // A nil document is written as an empty root, and its members are ignored.
  if (doc.nil) {
    root.append_attribute("i:nil") = "true";
  } else {
    std::vector<const Member*> order;
    // Pointers are sorted, so the caller's document keeps its own order. The comparison is by
    // character code, which puts "Zoo" before "apple".
    for (const Member& m : doc.members) order.push_back(&m);
    std::stable_sort(order.begin(), order.end(), [](const Member* a, const Member* b) { return a->name < b->name; });
    const std::string itemPrefix = std::string(kItemPrefix) + ":";
    for (const Member* m : order) {
      pugi::xml_node e = root.append_child(m->name.c_str());
      switch (m->kind) {
        case Member::Kind::Nil: e.append_attribute("i:nil") = "true"; break;
        case Member::Kind::Text:
          RequireNoNul(m->text, m->name);
          WriteText(e, m->text);
          break;
        case Member::Kind::Items:
          e.append_attribute((std::string("xmlns:") + kItemPrefix).c_str()) = std::string(kArraysNamespace).c_str();
          for (const Item& it : m->items) {
            pugi::xml_node ie = e.append_child((itemPrefix + it.name).c_str());
            if (it.nil) ie.append_attribute("i:nil") = "true";
            WriteText(ie, it.text);
            // An item should carry either text or children, because ReadItem refuses non-blank
            // text beside elements.
            for (const auto& [n, t] : it.children) WriteText(ie.append_child((itemPrefix + n).c_str()), t);
          }
          break;
      }
    }
  }
  std::ostringstream out;
  // Raw format adds no indentation or line breaks.
  x.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  // A reader folds a raw CR in text to a line feed, so it is written as a
  // character reference, as the standard serializer does. Raw output holds
  // no CR of its own, so every one here came from a value.
  std::string xml = out.str();
  // The replacement is five characters long, and the search resumes after it.
  for (size_t at = xml.find('\r'); at != std::string::npos; at = xml.find('\r', at + 5)) xml.replace(at, 1, "&#xD;");
  return xml;
}

// Members are returned in the order of the input. A foreign or repeated member is skipped, whereas
// a malformed one throws.
Document Read(std::string_view xml, std::string_view expectedRoot) {
  pugi::xml_document x;
  // No end-of-line folding: writers escape CR in text (ours too), and
  // records written before ours did hold it raw, so folding could only
  // change values.
  const unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
  // The options also keep whitespace that is an element's only content, so a value of one space
  // does not become empty.
  pugi::xml_parse_result r = x.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
  if (!r) throw DataContractError(std::string("malformed XML: ") + r.description() + " at offset " + std::to_string(r.offset));
  pugi::xml_node root;
  for (pugi::xml_node c : x.children()) {
    if (c.type() == pugi::node_element) {
      // pugixml accepts several top-level elements, so the single root is enforced here.
      if (root) throw DataContractError("malformed XML: more than one root element");
      root = c;
    } else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !Trim(c.value()).empty()) {
      throw DataContractError("malformed XML: text outside the root element");
    }
  }
  if (!root) throw DataContractError("malformed XML: no root element");
  if (LocalOf(root.name()) != expectedRoot || NamespaceOf(root) != kNamespace)
    throw DataContractError("root element '" + std::string(root.name()).substr(0, 60) + "' is not a " +
                            std::string(expectedRoot));
  Document doc;
  doc.root = std::string(expectedRoot);
  doc.nil = IsNil(root);
  if (doc.nil) return doc;
  RequireNoText(root, "root element");
  for (pugi::xml_node e : root.children()) {
    if (e.type() != pugi::node_element) continue;
    if (NamespaceOf(e) != kNamespace) continue;
    Member m;
    m.name = std::string(LocalOf(e.name()));
    bool seen = false;
    for (const Member& old : doc.members) seen = seen || old.name == m.name;
    // Skipping before the content is read means that a repeated member cannot fail on its value.
    if (seen) continue;  // the first occurrence counts
    bool hasElements = false;
    // Nil is tested first, because an empty nil element would otherwise pass as empty text.
    if (IsNil(e)) {
      m.kind = Member::Kind::Nil;
    } else if (TextOf(e, m.text, hasElements)) {
      // An empty list has no child elements to show what it is, so it arrives here as empty text
      // and not as Items.
      m.kind = Member::Kind::Text;
    } else {
      RequireNoText(e, "member " + m.name);
      m.kind = Member::Kind::Items;
      m.text.clear();
      for (pugi::xml_node c : e.children())
        if (c.type() == pugi::node_element) m.items.push_back(ReadItem(c, m.name));
    }
    doc.members.push_back(std::move(m));
  }
  return doc;
}
}  // namespace datacontract
