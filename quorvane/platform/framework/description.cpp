/*
 * Turns a component tree into its stored text and back, using the Published property tables and
 * the DefineProperties hooks of the objects themselves. Reading parses the text into a node tree
 * first, then walks it: the root's settings, then the components with theirs, while component
 * references wait in a list until the whole tree exists. Writing walks the same tables the other
 * way and formats each value so that the parser accepts it. Both sides share TValue as the form of
 * a value between text and property.
 */
#include "quorvane/platform/framework/description.h"

#include <algorithm>

#include "quorvane/platform/framework/description_tree.h"

namespace quorvane {
inline namespace platform {

using description::TObjectNode;
using description::TPropertyLine;
using description::TValue;

namespace {

[[noreturn]] void Fail(const TPropertyLine& line, const std::string& what) {
  description::FailAtLine(line.Line, what);
}

// Runs the components' own code for one line of a description: a constructor, a naming, a
// setter, a raw property's reader. Whatever framework failure that raises (a name already
// taken, a timer interval out of range, a malformed image library) is the description's
// fault, reported as EReadError at the line; running out of memory stays what it is.
template <class TCall>
void AtLine(int line, TCall&& call) {
  try {
    call();
  } catch (const description::ELineError&) {
    // Fail, called while a line is being applied, throws through here with its line already named;
    // wrapping it again would put a second "Stored description, line N" prefix in front.
    throw;
  } catch (const EOutOfMemory&) {
    throw;
  } catch (const Exception& e) {
    description::FailAtLine(line, e.Message());
  }
}

// Hands one stored raw value to whichever DefineProperties declares its name.
class TValueFiler final : public TFiler {
 public:
  TValueFiler(const std::string& name, const std::vector<uint8_t>& bytes)
      : m_name(name), m_bytes(bytes) {}
  void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                            const TStreamProc&, bool) override {
    // The first declaration of the name takes the bytes; a second one under the same name is
    // ignored.
    if (name != m_name || m_found) return;
    m_found = true;
    TMemoryStream stream(m_bytes);
    readData(stream);
  }
  bool Found() const { return m_found; }

 private:
  // References, not copies: the name and the bytes must outlive the filer, which lives only for
  // one ApplyRaw call.
  const std::string& m_name;
  const std::vector<uint8_t>& m_bytes;
  bool m_found = false;
};

// Collects the raw values that DefineProperties has data for.
class TCollectingFiler final : public TFiler {
 public:
  void DefineBinaryProperty(const std::string& name, const TStreamProc&,
                            const TStreamProc& writeData, bool hasData) override {
    // Without data the property gets no line at all, rather than an empty pair of braces.
    if (!hasData) return;
    TMemoryStream stream;
    writeData(stream);
    m_values.emplace_back(name, stream.Bytes());
  }
  // Not const, because WriteProperties moves the bytes out.
  std::vector<std::pair<std::string, std::vector<uint8_t>>>& Values() { return m_values; }

 private:
  std::vector<std::pair<std::string, std::vector<uint8_t>>> m_values;
};

class TDescriptionReader {
 public:
  explicit TDescriptionReader(TComponent& root) : m_root(root) {}

  // The class check comes before anything is touched, so a mismatch leaves the root as it was.
  // Class names must be equal: a root of a derived class with another name is refused as well.
  void Read(const TObjectNode& node) {
    if (node.ClassName != m_root.ClassName()) {
      throw EReadError("Stored description of class " + node.ClassName + " cannot be read into a " +
                       m_root.ClassName());
    }
    try {
      m_root.BeginLoading();
      AtLine(node.Line, [&] { m_root.SetName(node.Name); });
      ApplyAll(m_root, node);
      for (const TObjectNode& child : node.Children) CreateComponent(child);
      ResolveReferences();
      m_root.Loaded();
      for (TComponent* component : m_created) component->Loaded();
    } catch (...) {
      // Newest first, so nested components go before the one they were described in. The root is
      // the caller's and is not freed; it keeps the settings already applied, and Loaded answers
      // its BeginLoading.
      for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) Free(*it);
      m_root.Loaded();
      throw;
    }
  }

 private:
  // A reference line put off until all components exist. Line points into the parsed tree, so that
  // tree must stay alive until ResolveReferences is done.
  struct TReference {
    TPersistent* Object;
    const TPropInfo* Info;
    const TPropertyLine* Line;
  };

  // Creates parents before their children, so m_created follows the order of the text. The factory
  // is given the root at every depth, not the enclosing component.
  void CreateComponent(const TObjectNode& node) {
    TComponentFactory factory = FindComponentClass(node.ClassName);
    if (!factory) description::FailAtLine(node.Line, "class " + node.ClassName + " not found");
    TComponent* component = nullptr;
    AtLine(node.Line, [&] { component = factory(&m_root); });
    // Recorded before the naming and the settings, which can fail: the cleanup in Read frees only
    // what is in this list.
    m_created.push_back(component);
    component->BeginLoading();
    AtLine(node.Line, [&] { component->SetName(node.Name); });
    ApplyAll(*component, node);
    for (const TObjectNode& child : node.Children) CreateComponent(child);
  }

  void ApplyAll(TPersistent& object, const TObjectNode& node) {
    for (const TPropertyLine& line : node.Properties)
      AtLine(line.Line, [&] { Apply(object, line.Path, line); });
  }

  // Follows a dotted path one step per call: "Font.Color" finds the object property Font, then
  // calls itself on that object with "Color". Without a dot, substr takes the whole path as the
  // name.
  void Apply(TPersistent& object, const std::string& path, const TPropertyLine& line) {
    const size_t dot = path.find('.');
    const std::string name = path.substr(0, dot);
    const TPropInfo* info = object.Published().Find(name);
    if (dot != std::string::npos) {
      if (info == nullptr || info->Kind != TPropKind::Object) NoSuchProperty(object, name, line);
      return Apply(*info->GetObject(object), path.substr(dot + 1), line);
    }
    // Raw data is not in the published table, so an unknown name gets a second chance through
    // DefineProperties before it counts as missing.
    if (info == nullptr) return ApplyRaw(object, name, line);
    SetValue(object, *info, line);
  }

  void ApplyRaw(TPersistent& object, const std::string& name, const TPropertyLine& line) {
    if (line.Value.Kind == TValue::BinaryValue) {
      TValueFiler filer(name, line.Value.Bytes);
      object.DefineProperties(filer);
      if (filer.Found()) return;
    }
    NoSuchProperty(object, name, line);
  }

  [[noreturn]] void NoSuchProperty(TPersistent& object, const std::string& name,
                                   const TPropertyLine& line) {
    Fail(line, "property " + name + " does not exist in " + object.ClassName());
  }

  // Checks the kind of the parsed value against the kind of the property before calling a setter;
  // invalid() throws, so no case runs on after it.
  void SetValue(TPersistent& object, const TPropInfo& info, const TPropertyLine& line) {
    const TValue& value = line.Value;
    auto invalid = [&] { Fail(line, "invalid value for property " + info.Name); };
    switch (info.Kind) {
      case TPropKind::Integer: {
        // A number is stored as it stands, even if no named constant has that value; an identifier
        // must match one of Constants exactly.
        if (value.Kind == TValue::IntegerValue) return info.SetOrdinal(object, value.Integer);
        auto it = std::find_if(info.Constants.begin(), info.Constants.end(), [&](const auto& c) {
          return value.Kind == TValue::IdentifierValue && c.first == value.Text;
        });
        if (it == info.Constants.end()) invalid();
        return info.SetOrdinal(object, it->second);
      }
      case TPropKind::Boolean:
      case TPropKind::Enumeration: {
        const int index =
            value.Kind == TValue::IdentifierValue ? info.IdentifierIndex(value.Text) : -1;
        if (index < 0) invalid();
        return info.SetOrdinal(object, index);
      }
      case TPropKind::Set: {
        if (value.Kind != TValue::SetValue) invalid();
        // One bit per element, numbered by its place among the identifiers: elements 0 and 2 give
        // 1 | 4 = 5. A repeated element changes nothing, and "[]" gives 0.
        int64_t bits = 0;
        for (const std::string& item : value.Items) {
          const int index = info.IdentifierIndex(item);
          if (index < 0) Fail(line, "invalid set element " + item + " for property " + info.Name);
          bits |= int64_t{1} << index;
        }
        return info.SetOrdinal(object, bits);
      }
      case TPropKind::String:
        if (value.Kind != TValue::StringValue) invalid();
        return info.SetString(object, value.Text);
      case TPropKind::Component:
        if (value.Kind != TValue::IdentifierValue) invalid();
        // The target may be described further down, so the reference is only noted here.
        m_references.push_back(TReference{&object, &info, &line});
        return;
      case TPropKind::Event:
        if (value.Kind != TValue::IdentifierValue) invalid();
        // Needs no delay: the method is looked up in the root, which exists from the start.
        return info.BindMethod(object, m_root, value.Text);
      // An object property is set through its own properties, as in "Font.Color = ...", never as a
      // whole.
      case TPropKind::Object: invalid();
    }
  }

  void ResolveReferences() {
    for (const TReference& ref : m_references) {
      const std::string& name = ref.Line->Value.Text;
      // "nil" clears the property. The root is compared by name before its components are
      // searched, so a component can refer to the form that holds it.
      TComponent* target = name == "nil"           ? nullptr
                           : name == m_root.Name() ? &m_root
                                                   : m_root.FindComponent(name);
      if (target == nullptr && name != "nil") Fail(*ref.Line, "component " + name + " not found");
      // This runs after ApplyAll has finished, so it needs its own AtLine for a setter's failure
      // to name the line of the reference.
      AtLine(ref.Line->Line, [&] { ref.Info->SetComponent(*ref.Object, target); });
    }
  }

  TComponent& m_root;
  std::vector<TComponent*> m_created;
  std::vector<TReference> m_references;
};

// Builds the text in m_out by appending, so the order of the calls is the order of the lines.
class TDescriptionWriter {
 public:
  explicit TDescriptionWriter(TComponent& root) : m_root(root) {}

  std::string Write() {
    WriteObject(m_root, "");
    return m_out;
  }

 private:
  void WriteObject(TComponent& component, const std::string& indent) {
    // A component without a name is written as "object TClass", the short header the parser also
    // accepts.
    const std::string name = component.Name().empty() ? "" : component.Name() + ": ";
    m_out += indent + "object " + name + component.ClassName() + "\n";
    WriteProperties(component, "", indent + "  ");
    // Only the root's components are listed, all one level below it; the recursion goes no deeper.
    if (&component == &m_root) {
      for (int i = 0; i < m_root.ComponentCount(); ++i)
        WriteObject(*m_root.Components(i), indent + "  ");
    }
    m_out += indent + "end\n";
  }

  // Object properties are flattened into dotted paths: for Font the call repeats with the prefix
  // "Font.", so its Color becomes "Font.Color". The raw values follow the published ones of the
  // same object.
  void WriteProperties(TPersistent& object, const std::string& prefix, const std::string& indent) {
    for (const TPropInfo& info : object.Published().Items()) {
      // The name already stands in the object's header line.
      if (info.Name == "Name") continue;
      if (info.Kind == TPropKind::Object) {
        WriteProperties(*info.GetObject(object), prefix + info.Name + ".", indent);
        continue;
      }
      TValue value;
      if (ValueOf(object, info, value)) Line(indent, prefix + info.Name, value);
    }
    TCollectingFiler filer;
    object.DefineProperties(filer);
    for (auto& [name, bytes] : filer.Values()) {
      TValue value;
      value.Kind = TValue::BinaryValue;
      value.Bytes = std::move(bytes);
      Line(indent, prefix + name, value);
    }
  }

  // False when the value is not to be written.
  bool ValueOf(TPersistent& object, const TPropInfo& info, TValue& value) {
    switch (info.Kind) {
      case TPropKind::Integer: {
        value.Integer = info.GetOrdinal(object);
        // A property without a Default is written whatever its value.
        if (info.Default && *info.Default == value.Integer) return false;
        // The first constant of equal value gives its name; a value without one is written as a
        // number.
        for (const auto& [identifier, constant] : info.Constants) {
          if (constant == value.Integer)
            return value.Kind = TValue::IdentifierValue, value.Text = identifier, true;
        }
        return true;
      }
      case TPropKind::Boolean:
      case TPropKind::Enumeration: {
        const int64_t ordinal = info.GetOrdinal(object);
        if (info.Default && *info.Default == ordinal) return false;
        // The ordinal is used as an index below, and a value without an identifier has no text the
        // reader could take back.
        if (ordinal < 0 || ordinal >= static_cast<int64_t>(info.Identifiers.size())) {
          throw EWriteError("Property " + info.Name + " holds an invalid value");
        }
        value.Kind = TValue::IdentifierValue;
        value.Text = info.Identifiers[static_cast<size_t>(ordinal)];
        return true;
      }
      case TPropKind::Set: {
        const int64_t bits = info.GetOrdinal(object);
        if (info.Default && *info.Default == bits) return false;
        value.Kind = TValue::SetValue;
        for (size_t i = 0; i < info.Identifiers.size(); ++i) {
          if (bits & (int64_t{1} << i)) value.Items.push_back(info.Identifiers[i]);
        }
        return true;
      }
      case TPropKind::String:
        value.Kind = TValue::StringValue;
        value.Text = info.GetString(object);
        return !value.Text.empty();
      case TPropKind::Component: {
        TComponent* target = info.GetComponent(object);
        value.Kind = TValue::IdentifierValue;
        // A null target and a target without a name both end as empty text and get no line, since
        // there is nothing to refer to.
        value.Text = target != nullptr ? target->Name() : std::string();
        return !value.Text.empty();
      }
      case TPropKind::Event:
        value.Kind = TValue::IdentifierValue;
        value.Text = info.GetMethodName(object, &m_root);
        return !value.Text.empty();
      case TPropKind::Object: return false;
    }
    return false;
  }

  // The indentation is also passed to FormatValue, which needs it for binary values running over
  // several lines.
  void Line(const std::string& indent, const std::string& path, const TValue& value) {
    m_out += indent + path + " = " + description::FormatValue(value, indent) + "\n";
  }

  TComponent& m_root;
  std::string m_out;
};

}  // namespace

void ReadComponentDescription(TComponent& root, std::string_view text) {
  // The whole text is parsed before the root is touched, so a syntax error changes nothing in it.
  // The tree is a local here because the reader keeps pointers to its lines.
  const TObjectNode node = description::Parse(text);
  TDescriptionReader(root).Read(node);
}

std::string WriteComponentDescription(TComponent& root) { return TDescriptionWriter(root).Write(); }

}  // namespace platform
}  // namespace quorvane
