// Outline halo: the blurred mask (_MainTex) in _GlowColor, laid over the
// image by alpha; where the sharp mask (_GlowTex) is set, _CutOut (0..1)
// takes the glow away, so 1 leaves the objects themselves untouched.
uniform mat4 _ViewProj;
uniform mat4 _Model;
uniform highp sampler2D _MainTex;
uniform highp sampler2D _GlowTex;
uniform lowp vec4 _GlowColor;
uniform float _CutOut;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
out highp vec2 v_UV;
void main() {
  v_UV = a_UV;
  gl_Position = _ViewProj * _Model * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
in highp vec2 v_UV;
out vec4 o_Color;
void main() {
  float glow = clamp(texture(_MainTex, v_UV).r * 2.0, 0.0, 1.0);
  float inside = texture(_GlowTex, v_UV).r;
  float alpha = glow * (1.0 - inside * clamp(_CutOut, 0.0, 1.0)) * _GlowColor.a;
  o_Color = vec4(_GlowColor.rgb, alpha);
}
#endif
