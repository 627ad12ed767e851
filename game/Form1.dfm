object Form1: TForm1
  Left = 676
  Top = 189
  Width = 640
  Height = 480
  BorderIcons = [biSystemMenu, biMinimize]
  Caption = 'Quorvane...[ver 0.00beta]'
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Scaled = False
  OnActivate = FormActivate
  OnKeyDown = FormKeyDown
  OnKeyUp = FormKeyUp
  OnShow = FormShow
  object Timer1: TTimer
    Interval = 1
    OnTimer = Timer1Timer
  end
end
